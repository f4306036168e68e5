// The installer's own binding of COM, as the platform answers it: what the stand-in shell
// replaces in the other tests.
#include <gtest/gtest.h>

#include <windows.h>
#include <objbase.h>

#include <thread>

#include "shell/ShellServices.h"

namespace
{
// COM comes up in a single-threaded apartment: the thread's own, with its message loop,
// which the folder picker and the shell link object expect.
TEST(InstallerShellServices, ComIsInitialisedInASingleThreadedApartment)
{
    HRESULT initialised = E_FAIL;
    HRESULT asked = E_FAIL;
    APTTYPE type = APTTYPE_MTA;
    APTTYPEQUALIFIER qualifier = APTTYPEQUALIFIER_NONE;
    // A thread of its own, which no other test has initialised.
    std::thread thread(
        [&]
        {
            initialised = InitializeCom();
            asked = ::CoGetApartmentType(&type, &qualifier);
            if (SUCCEEDED(initialised))
                ::CoUninitialize();
        });
    thread.join();

    ASSERT_EQ(S_OK, initialised);
    ASSERT_EQ(S_OK, asked);
    EXPECT_TRUE(type == APTTYPE_STA || type == APTTYPE_MAINSTA) << "apartment type " << type;
}
}
