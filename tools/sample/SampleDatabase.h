#pragma once
// The sample filing database shipped as Database/Sample.ovd: a home office
// with a filing cabinet, a desk box, an archive box and a safe deposit box,
// a dozen categories and about 300 papers, made through the filing rules.
// Some action dates are due by the day it is made, one transfer is pending
// and a few papers lie tossed in the Trash.

#include <QString>

namespace ovsample {

struct SampleSummary {
    int locations = 0; // without the Trash
    int categories = 0;
    int items = 0; // filed, the pending one included
    int tossed = 0;
    int due = 0; // action date today or earlier
};

// Makes the file at path (replacing it) and closes it again. False with the
// reason in *error when something could not be stored.
bool BuildSampleDatabase(const QString& path, SampleSummary* summary = nullptr, QString* error = nullptr);

} // namespace ovsample
