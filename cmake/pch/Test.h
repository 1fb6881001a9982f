// What the test programs include beside Gemeinsam.h: GoogleTest and
// GoogleMock, and Qt's test library where the program links it.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#if __has_include(<QTest>)
#include <QTest>
#endif
