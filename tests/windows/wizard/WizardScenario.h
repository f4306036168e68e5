// One scenario of the wizard: the installer started, its wizard found, and the ways a person
// moves through it and ends it.
#pragma once

#include <windows.h>

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "BuildTree.h"
#include "SetupSession.h"
#include "ui/App.h"
#include "ui/Dialog.h"

// Saves what the screen shows of `window` as `name` (a .bmp) in the build tree's screenshots folder.
void SaveScreenshotAs(const ui::Window& window, const std::string& name);

// What a person sees of every control of the wizard, and where the focus is.
struct ControlState
{
    int id = 0;
    std::string text;
    bool visible = false;
    bool enabled = false;
    bool checked = false;
    bool operator==(const ControlState& other) const;
};
struct WizardState
{
    std::vector<ControlState> controls;
    int focusedId = 0;
    bool operator==(const WizardState& other) const
    {
        return controls == other.controls && focusedId == other.focusedId;
    }
};
std::ostream& operator<<(std::ostream& out, const WizardState& state);
WizardState Snapshot(const ui::Dialog& wizard);

class WizardScenario : public ::testing::Test
{
protected:
    // Starts `program` (a path in the build tree) and waits until its wizard is shown.
    void StartWizard(const std::string& program = "Setup.exe");
    // The same for an installer anywhere, named by its whole path.
    void StartWizardAt(const std::string& path);
    // Agrees to the license and goes on to the destination page.
    void GoToDestinationPage();
    // Cancel answered Yes: the process ends with status 0 and leaves no window.
    void CancelConfirmed();

    bool ShowsLicensePage() const;
    bool ShowsDestinationPage() const;
    std::string TextOf(int id) const
    {
        return wizard_.Item(id).Text();
    }
    bool IsEnabled(int id) const
    {
        return wizard_.Item(id).IsEnabled();
    }
    bool IsChecked(int id) const
    {
        return wizard_.Item(id).IsChecked();
    }
    // The IDC_ name of the control that has the focus.
    std::string FocusedControl() const;

    scenario::SetupSession setup_;
    // The installer's process, for the scenarios that watch it end.
    ui::App& app_ = setup_.App();
    ui::Dialog wizard_;
};
