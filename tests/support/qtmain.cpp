// The main() of every test program: a QApplication under the offscreen platform, fonts for
// Japanese text, then GoogleTest.
#include "render/fonts.h"

#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    ::testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    yorimaru::RegisterFontSubstitutions();
    return RUN_ALL_TESTS();
}
