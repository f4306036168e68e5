#include "SetupSession.h"

#include <string>
#include <utility>

#include "WizardControls.h"
#include "ui/Find.h"
#include "ui/Input.h"

namespace scenario
{
namespace
{

using wizard::kAgree;
using wizard::kDesktopShortcut;
using wizard::kDestination;
using wizard::kLaunch;
using wizard::kLicense;
using wizard::kNext;
using wizard::kStartMenuShortcut;

constexpr DWORD kExitTimeoutMs = 30000;

BOOL CALLBACK AddCaption(HWND window, LPARAM context)
{
    auto& seen = *reinterpret_cast<std::pair<DWORD, std::string>*>(context);
    const ui::Window found(window);
    if (found.ProcessId() == seen.first && found.IsVisible())
        seen.second +=
            (seen.second.empty() ? "\"" : ", \"") + found.Text() + "\" (" + found.ClassName() + ")";
    return TRUE;
}

// What the installer showed when its wizard did not come.
std::string WhatShowed(ui::App& app)
{
    if (const std::optional<ui::MessageBoxInfo> box = ui::WaitForProcessMessageBox(app.ProcessId(), 0))
        return "a message box came instead, \"" + box->caption + "\": \"" + box->text + "\"";
    if (const std::optional<DWORD> status = app.WaitForExit(0))
        return "the installer ended, with exit status " + std::to_string(*status) + ", and showed no window";
    std::pair<DWORD, std::string> seen(app.ProcessId(), "");
    ::EnumWindows(AddCaption, reinterpret_cast<LPARAM>(&seen));
    if (seen.second.empty())
        return "the installer runs and shows no window";
    return "the installer runs and shows only " + seen.second;
}

// A message box that stopped a step of the wizard, as ": a message box came instead, ..."; empty
// when none is shown. The start-up check reads beside the wizard, so its message may be on its
// way when a click fails on the wizard it disables: it is waited for a moment.
std::string BoxInTheWay(ui::App& app)
{
    const DWORD kBoxOnItsWayMs = 3000;
    if (!ui::WaitForProcessMessageBox(app.ProcessId(), kBoxOnItsWayMs))
        return "";
    return ": " + WhatShowed(app);
}

}  // namespace

bool SetupSession::Fail(const std::string& what)
{
    failure_ = what;
    return false;
}

bool SetupSession::FailStep(const std::string& what)
{
    return Fail(what + BoxInTheWay(app_));
}

bool SetupSession::Start(DWORD timeoutMs)
{
    if (!app_.Start("\"" + setupPath_ + "\"", startFolder_))
        return Fail("the installer could not be started: " + setupPath_);
    // The wizard, told from a message box of the same caption by its license edit.
    ui::WindowQuery query;
    query.className = "#32770";
    query.caption = kCaption;
    query.processId = app_.ProcessId();
    query.accept = [](const ui::Window& window) { return static_cast<bool>(window.Item(kLicense)); };
    const DWORD started = ::GetTickCount();
    ui::WaitUntil(
        [&]
        {
            wizard_ = ui::Dialog(ui::FindVisibleWindow(query));
            return static_cast<bool>(wizard_) || !app_.IsRunning() ||
                   ui::WaitForProcessMessageBox(app_.ProcessId(), 0).has_value();
        },
        timeoutMs);
    if (wizard_)
        return true;
    return Fail("the wizard did not appear in " + std::to_string((::GetTickCount() - started) / 1000) +
                " s: " + WhatShowed(app_));
}

bool SetupSession::Agree()
{
    if (!wizard_.Click(kAgree))
        return FailStep("\"I agree\" could not be clicked");
    return true;
}

bool SetupSession::GoOn()
{
    if (!wizard_.Click(kNext))
        return FailStep("Next could not be clicked after agreeing");
    if (!wizard_.Item(kDestination).IsVisible())
        return FailStep("Next did not show the destination page");
    return true;
}

bool SetupSession::SetDestination(const std::string& destination)
{
    if (!wizard_.SetText(kDestination, destination))
        return FailStep("the destination could not be typed");
    return true;
}

std::string SetupSession::Destination() const
{
    return wizard_.Item(kDestination).Text();
}

bool SetupSession::SetOptions(const Options& options)
{
    const struct
    {
        int id;
        bool wanted;
    } boxes[] = { { kDesktopShortcut, options.desktopShortcut },
                  { kStartMenuShortcut, options.startMenuShortcuts },
                  { kLaunch, options.launch } };
    for (const auto& box : boxes)
    {
        const ui::Window control = wizard_.Item(box.id);
        if (control.IsChecked() != box.wanted && !ui::Click(control))
        {
            return FailStep("check box " + std::to_string(box.id) + " could not be clicked");
        }
        if (control.IsChecked() != box.wanted)
        {
            return FailStep("check box " + std::to_string(box.id) + " did not change");
        }
    }
    return true;
}

bool SetupSession::ClickInstall()
{
    // The click runs the whole installation and then opens the result message box, so it is
    // posted without waiting for the wizard to become idle.
    const ui::Window install = wizard_.Item(kNext);
    if (!ui::CanBeClicked(install) || !PostMessageA(install.Handle(), BM_CLICK, 0, 0))
    {
        return FailStep("Install could not be clicked");
    }
    return true;
}

std::optional<ui::MessageBoxInfo> SetupSession::PressInstall(DWORD timeoutMs)
{
    if (!ClickInstall())
        return std::nullopt;
    ui::WindowQuery ownedDialog;
    ownedDialog.className = "#32770";
    ownedDialog.owner = wizard_.Handle();
    ui::WaitUntil([&] { return ui::FindVisibleWindow(ownedDialog) || !app_.IsRunning(); }, timeoutMs);
    if (!app_.IsRunning())
    {
        Fail("the installer ended during the installation without telling the result");
        return std::nullopt;
    }
    std::optional<ui::MessageBoxInfo> result = ui::WaitForMessageBox(wizard_);
    if (!result)
        Fail("no message box owned by the wizard appeared after Install");
    return result;
}

std::optional<DWORD> SetupSession::AnswerAndWaitForExit(const ui::MessageBoxInfo& result)
{
    if (!result.Answer(IDOK))
    {
        Fail("the result message could not be answered with OK");
        return std::nullopt;
    }
    std::optional<DWORD> status = app_.WaitForExit(kExitTimeoutMs);
    if (!status)
        Fail("the installer did not end after its result was answered");
    return status;
}

Outcome Finish(SetupSession& setup, const ui::MessageBoxInfo& result)
{
    Outcome outcome;
    const std::optional<DWORD> status = setup.AnswerAndWaitForExit(result);
    if (!status)
    {
        outcome.failure = setup.Failure();
        return outcome;
    }
    outcome.message = result;
    outcome.exitStatus = *status;
    ui::WindowQuery anySetupWindow;
    anySetupWindow.caption = kCaption;
    outcome.setupWindowLeft = static_cast<bool>(ui::FindVisibleWindow(anySetupWindow));
    return outcome;
}

Outcome Install(const std::string& setupPath, const std::string& destination, const Options& options,
                DWORD timeoutMs)
{
    Outcome outcome;
    SetupSession setup(setupPath);
    std::optional<ui::MessageBoxInfo> message;
    if (!setup.Start() || !setup.AgreeAndGoOn() ||
        (!destination.empty() && !setup.SetDestination(destination)) || !setup.SetOptions(options) ||
        !(message = setup.PressInstall(timeoutMs)))
    {
        outcome.failure = setup.Failure();
        return outcome;
    }
    return Finish(setup, *message);
}

}  // namespace scenario
