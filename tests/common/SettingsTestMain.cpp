// The settings tests need a QApplication for real widgets and screens. The
// same executable doubles as the child process of the interrupted-write test.

#include "SettingsTestSupport.h"

#include <QApplication>
#include <cstring>

int main(int argc, char** argv)
{
    const char* writer = "--settings-writer=";
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], writer, std::strlen(writer)) == 0)
            return ovtest::runSettingsWriter(QString::fromLocal8Bit(argv[i] + std::strlen(writer)));
    }
    // Test discovery runs without the test environment; stay headless there too.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
