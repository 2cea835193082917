#pragma once
// The program-wide pending error, like the Err object of the data layer:
// set by the engine on failure, read by the message routines, cleared by
// Clear(). Routines report failure by their result; the number and text of
// the last failure wait here.

#include <QString>

namespace dao {

struct ErrObject {
    int Number = 0;
    QString Description;
    QString Source;

    void Clear()
    {
        Number = 0;
        Description.clear();
        Source.clear();
    }
    void Raise(int number, const QString& description, const QString& source = QString())
    {
        Number = number;
        Description = description;
        Source = source;
    }
    bool pending() const { return Number != 0; }
};

// One instance for the whole program (the user-interface thread only).
ErrObject& Err();

} // namespace dao
