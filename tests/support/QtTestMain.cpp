#include <QApplication>

#include <gtest/gtest.h>

// The main of every widget test: the tests need a QApplication, and without a display (or when the
// test list is read at build time) they draw on the offscreen platform.
int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
