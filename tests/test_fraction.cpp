// Rational approximation: the results must match the nearest fraction to the
// exact binary value (checked against an independent big-integer
// implementation), including values whose nearest fraction is a
// semiconvergent rather than a convergent.
#include "common/fraction.h"

#include <QtTest>
#include <cmath>
#include <limits>
#include <stdexcept>

using namespace k64;

// Checks float_to_fraction in three ways. nearest runs each row of nearest_data with the default
// denominator bound. smallerLimit passes a bound of its own. outOfRange expects std::range_error
// for infinity, NaN and a finite value far too large.
class TestFraction : public QObject {
    Q_OBJECT
private slots:
    void nearest_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<qint64>("num");
        QTest::addColumn<qint64>("den");
        QTest::newRow("12.5") << 12.5 << qint64(25) << qint64(2);
        QTest::newRow("23.976") << 23.976 << qint64(2997) << qint64(125);
        QTest::newRow("0.01") << 0.01 << qint64(1) << qint64(100);
        QTest::newRow("29.97") << 29.97 << qint64(2997) << qint64(100);
        QTest::newRow("59.94") << 59.94 << qint64(2997) << qint64(50);
        QTest::newRow("whole") << 100.0 << qint64(100) << qint64(1);
        QTest::newRow("1e-5") << 1e-5 << qint64(1) << qint64(100000);
        QTest::newRow("third") << 1.0 / 3.0 << qint64(1) << qint64(3);
        QTest::newRow("pi semiconvergent") << 3.141592653589793 << qint64(2698940791) << qint64(859099536);
        // 1000000000000.5 is exactly representable as a double, so the only fraction equal to it
        // is 2000000000001/2.
        QTest::newRow("large with half") << 1000000000000.5 << qint64(2000000000001) << qint64(2);
        QTest::newRow("many decimals") << 123456.789 << qint64(57323552811689) << qint64(464320782);
        // 1.0000000001 differs from 1 by only 1e-10, and the expected result is 1/1.
        QTest::newRow("near one") << 1.0000000001 << qint64(1) << qint64(1);
        // 1e-10 lies nearer to 0/1 than to 1/2147483647 (about 4.66e-10, the value of the next
        // row), so zero is expected.
        QTest::newRow("tiny rounds to zero") << 1e-10 << qint64(0) << qint64(1);
        QTest::newRow("one over max") << 4.656612875245797e-10 << qint64(1) << qint64(2147483647);
        QTest::newRow("zero") << 0.0 << qint64(0) << qint64(1);
        // The sign is carried by the numerator, and the denominator stays positive.
        QTest::newRow("negative") << -12.5 << qint64(-25) << qint64(2);
    }
    void nearest()
    {
        QFETCH(double, value);
        QFETCH(qint64, num);
        QFETCH(qint64, den);
        const Fraction f = float_to_fraction(value);
        QCOMPARE(f.numerator, num);
        QCOMPARE(f.denominator, den);
    }

    void smallerLimit()
    {
        QCOMPARE(float_to_fraction(3.141592653589793, 1000), (Fraction{355, 113}));
        // 0/1 and 1/1 are both exactly 0.5 away from 0.5.
        QCOMPARE(float_to_fraction(0.5, 1), (Fraction{0, 1})); // tie keeps the convergent
    }

    void outOfRange()
    {
        QVERIFY_EXCEPTION_THROWN(float_to_fraction(std::numeric_limits<double>::infinity()), std::range_error);
        QVERIFY_EXCEPTION_THROWN(float_to_fraction(std::nan("")), std::range_error);
        // 1e30 is finite, yet it must throw like infinity and NaN: it is far beyond the qint64
        // range that the expected numerators use.
        QVERIFY_EXCEPTION_THROWN(float_to_fraction(1e30), std::range_error);
    }
};

// Runs the test object without creating any Qt application object.
QTEST_APPLESS_MAIN(TestFraction)
#include "test_fraction.moc"
