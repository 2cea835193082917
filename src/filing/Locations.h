#pragma once
// Locations: creating, changing and deleting them, and keeping a location's
// containers in step with its capacity. The location wizard hands in its
// field values; the location list hands in the selected location.

#include <QString>

#include <functional>

namespace ov {

// The most containers a location may have. No filing location holds more
// than a few hundred thousand folders; a larger number is a slip of the
// keyboard that would keep the program busy for minutes making empty rows.
inline constexpr int kMaxLocationCapacity = 500000;

// Told during an extension how many of the new containers are made so far
// and how many there are to make; false stops the extension, which is then
// undone as a whole.
using CapacityProgress = std::function<bool(int done, int total)>;

// Values of the location wizard's fields, as typed.
struct LocationFields {
    QString name; // txtName
    QString notes; // txtNotes
    QString capacity; // txtCapacity (text as typed)
    bool viewable = true; // chkViewable "Show Location as tab in Browser"
    QString reviewFreq; // cboReviewFreq
    int locID = 0; // lblLocID, for an update
};

// The field that gets the focus after a failed check.
enum class LocationField { None, Name, Capacity, ReviewFreq };

// Saves a new location (locID 0) or changes an existing one. DateCreated is
// the time of this save. The LocID saved, or -1.
int SaveLocation(int locID, const QString& name, const QString& note, int capacity, bool viewable,
                 const QString& reviewFreq);

// Makes the location's containers 1..capacity: deletes those above a lowered
// capacity (the caller has made sure they are empty) or adds "(open)" ones
// after the highest existing number. Runs as one transaction in which each
// new container is a nested one: a container that cannot be saved is rolled
// back alone and the others go on. progress, when given, is asked after
// every tenth new container; when it says stop, every container made is
// rolled back. False when a container was not saved, the change could not
// be stored or it was stopped. The Trash has no capacity: its containers
// stay as they are and leave it only when the Trash is emptied.
bool SetLocationCapacity(int locID, int capacity, const CapacityProgress& progress = {});

// The checks of the location wizard, in order; the first failing one shows
// its message, names the field to focus in *focus and gives false. mode is
// "ADD" or "UPDATE". An update sets a non-numeric capacity to "0". A
// capacity above kMaxLocationCapacity is refused.
bool ValidateLocation(const QString& mode, LocationFields& fields, LocationField* focus = nullptr);

// The capacity text as a number: a non-numeric text counts as 0.
int capacityOf(const QString& capacityText);

// The location wizard's Finish: checked, then saved with its containers in
// one transaction, all or nothing: a location is never left without its
// containers, and a capacity is never stored that its containers do not
// match. False (nothing changed) when a check failed, the save or the
// change of containers failed, or progress stopped it. Of the Trash only
// the tab setting changes; its containers are never touched.
bool LocationWizardAddNewRecord(LocationFields& fields, LocationField* focus = nullptr,
                                const CapacityProgress& progress = {});
bool LocationWizardUpdateExistingRecord(LocationFields& fields, LocationField* focus = nullptr,
                                        const CapacityProgress& progress = {});

// The Delete button of the location list: refuses the Trash and a location
// with pending transfers, asks, then deletes the containers and the row in
// one transaction. True when deleted; a failed delete is rolled back and
// reported.
bool DeleteLocation(int locID, const QString& locName);

} // namespace ov
