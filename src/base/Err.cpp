/*
 * Holds the shared error record, created on the first call.
 */
#include "base/Err.h"

namespace dao {

ErrObject& Err()
{
    static ErrObject err;
    return err;
}

} // namespace dao
