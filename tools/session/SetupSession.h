// One run of the installer, driven through its wizard as a person would: agree, go on, choose
// the destination and the options, press Install, read the result and answer it.
#pragma once

#include <windows.h>

#include <optional>
#include <string>
#include <utility>

#include "WizardControls.h"
#include "ui/App.h"
#include "ui/Dialog.h"
#include "ui/MessageBox.h"

namespace scenario
{

using wizard::kCaption;
using wizard::kDamagedText;
using wizard::kDefaultDestination;
using wizard::kFailureText;
using wizard::kSuccessText;

// The three check boxes of the destination page.
struct Options
{
    bool desktopShortcut = true;
    bool startMenuShortcuts = true;
    bool launch = true;
};

// The installation of the large program payload takes longer than a click.
constexpr DWORD kInstallTimeoutMs = 120000;

class SetupSession
{
public:
    SetupSession() = default;
    // `startFolder` is the installer's current folder; the caller's own when empty.
    explicit SetupSession(std::string setupPath, std::string startFolder = "")
        : setupPath_(std::move(setupPath)), startFolder_(std::move(startFolder))
    {
    }

    // Starts the installer and waits for its wizard on the license page while the installer
    // runs, at most `timeoutMs`; when it does not come, Failure() says what showed instead.
    bool Start(DWORD timeoutMs = ui::kDefaultTimeoutMs);
    const ui::Dialog& Wizard() const
    {
        return wizard_;
    }
    // The installer's process.
    ui::App& App()
    {
        return app_;
    }

    // Checks "I agree".
    bool Agree();
    // Presses Next; true once the destination page is shown.
    bool GoOn();
    // Both, as a person goes from the license to the destination.
    bool AgreeAndGoOn()
    {
        return Agree() && GoOn();
    }
    // Replaces the destination text, as typing over the selected proposal does.
    bool SetDestination(const std::string& destination);
    std::string Destination() const;
    // Clicks the check boxes whose state differs from `options`.
    bool SetOptions(const Options& options);
    // Presses Install and waits for the message box that tells the result.
    std::optional<ui::MessageBoxInfo> PressInstall(DWORD timeoutMs = kInstallTimeoutMs);
    // Presses Install and returns while the installation runs.
    bool ClickInstall();
    // Ends the installer at once, as a crash or a killed process would.
    void Kill()
    {
        app_.Terminate();
    }
    // Answers the result with OK and waits until the installer has ended; its exit status.
    std::optional<DWORD> AnswerAndWaitForExit(const ui::MessageBoxInfo& result);

    // What went wrong in the last step that gave false or nothing.
    const std::string& Failure() const
    {
        return failure_;
    }

private:
    bool Fail(const std::string& what);
    // A step of the wizard that failed, with the message box in its way, if one came.
    bool FailStep(const std::string& what);

    std::string setupPath_;
    std::string startFolder_;
    ui::App app_;
    ui::Dialog wizard_;
    std::string failure_;
};

// A whole installation from the start of the installer to its end.
struct Outcome
{
    std::string failure;  // empty when every step could be done
    ui::MessageBoxInfo message;
    DWORD exitStatus = 0;
    bool setupWindowLeft = false;
};

// Answers the result with OK and gathers the outcome once the installer has ended.
Outcome Finish(SetupSession& setup, const ui::MessageBoxInfo& result);

// Installs into `destination` (the proposed folder when empty) with `options`, waiting at most
// `timeoutMs` for the result.
Outcome Install(const std::string& setupPath, const std::string& destination, const Options& options,
                DWORD timeoutMs = kInstallTimeoutMs);

}  // namespace scenario
