// The main of every test program: tests run offscreen and find the bundle
// of the build tree unless the environment already says otherwise. It needs
// no Qt module; a test that needs the application object calls qarnTestApp()
// (qarn_test_app.h).
#include <gtest/gtest.h>

#include <cstdlib>

int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    setenv("QARN_BUNDLE_DIR", QARN_TEST_BUNDLE_DIR, 0);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
