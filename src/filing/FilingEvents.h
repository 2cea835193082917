#pragma once
// What the filing rules tell the windows: containers or locations changed, a
// transfer was made, a long rule wants the event loop. The windows connect
// to the signals they care about.

#include <QObject>

namespace ov {

class FilingNotifier : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

signals:
    // Rows of table Items changed (filed, tossed, transferred, the Trash
    // emptied): those of location locID, or of several locations when 0.
    void containersChanged(int locID);
    // A location was added, changed or deleted.
    void locationsChanged();
    // Transfers were made, confirmed or cancelled.
    void transfersChanged();
    // A long rule (extending a location) lets pending window messages run.
    // It runs inside the rule's transaction, so a listener must keep user
    // input out (QEventLoop::ExcludeUserInputEvents).
    void longWorkStep();
};

// The program's one notifier of the filing rules.
FilingNotifier& filingNotifier();

} // namespace ov
