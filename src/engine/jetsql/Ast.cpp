#include "engine/jetsql/Ast.h"

namespace jetsql {

// Out of line so that the recursive unique_ptr members see complete types.
Expr::Expr() = default;
Expr::~Expr() = default;
FromItem::FromItem() = default;
FromItem::~FromItem() = default;
Select::Select() = default;
Select::~Select() = default;

} // namespace jetsql
