#pragma once
// The routines that drive every wizard window: loading and unloading, the
// steps, the two views, the pictures, finishing and cancelling.

#include <QString>

namespace ov {

class WizardPicture;
class WizardWindow;

// Loads the resource library (a plain box when it is missing), sets up the
// buttons, calls InitWizard and shows step 1 or, when [Wizards]
// <name>Summary is "-1", the summary.
void WizardLoad(WizardWindow& w);
// Saves the window position and frees the resource library.
void WizardUnload(WizardWindow& w);

void WizardShowStep(WizardWindow& w, int step);
// The last step goes on to the summary; any other to the next step.
void WizardNext(WizardWindow& w, int step);
// Back one step; nothing on step 0 or 1.
void WizardBack(WizardWindow& w, int step);
// Next, or in the summary view the finish: AddNewRecord ("NEW") or
// UpdateExistingRecord ("EDIT"); true closes the window with "OK" unless
// the wizard stays open.
void WizardForward(WizardWindow& w, int step);
// Closes with "CANCEL"; after a change only when the user answers Yes.
void WizardCancel(WizardWindow& w);
void WizardTabClick(WizardWindow& w);
void WizardStepsView(WizardWindow& w);
void WizardSummaryView(WizardWindow& w);
void WizardDrawBitmap(WizardPicture* pane, const QString& bitmap);

// chkShowSummary clicked: [Wizards] <name>Summary = "-1" or "0".
void WizardSaveViewSetting(WizardWindow& w);
// The first field, element 0 when chkShowSummary is checked, else element 1.
void FocusFirstWizardField(WizardWindow& w);

// The settings key of the view setting.
QString wizardViewKey(const WizardWindow& w);

} // namespace ov
