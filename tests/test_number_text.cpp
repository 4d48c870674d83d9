// The number texts, unit texts, code page and record layout: pure functions
// that decide every caption and every byte.
#include "record/CodePage.h"
#include "record/NumberText.h"
#include "record/RecordLayout.h"
#include "record/UnitText.h"

#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTest>

#include <cfloat>
#include <cmath>

using namespace Number;

// Runs without a window. Every check calls the record, number and code-page functions directly.
class NumberTextTest : public QObject
{
    Q_OBJECT
private slots:
    // The hand-written scanner takes exactly the texts of the decimal pattern.
    void decimalNumberFollowsItsPattern()
    {
        // Optional blanks or tabs and a sign, then digits with an optional fraction or a fraction
        // alone, an optional exponent, and blanks again.
        const QRegularExpression pattern(
            QStringLiteral("^[ \\t]*[+-]?([0-9]+(\\.[0-9]*)?|\\.[0-9]+)([eE][+-]?[0-9]+)?[ \\t]*$"));
        // The alphabet mixes valid characters with 'x', so many random texts must be refused.
        const QString alphabet = QStringLiteral(" \t+-.eE0159x");
        // The fixed seed makes every run test the same 200000 texts, each zero to seven characters
        // long.
        QRandomGenerator random(7);
        for (int n = 0; n < 200000; ++n) {
            QString text;
            for (int k = random.bounded(8); k > 0; --k)
                text += alphabet.at(random.bounded(alphabet.size()));
            // A text that matches but overflows, such as "9e999", counts as no number, because
            // strtod gives infinity.
            const bool number = pattern.match(text).hasMatch()
                && std::isfinite(std::strtod(text.trimmed().toLatin1().constData(), nullptr));
            QVERIFY2(Number::DecimalNumber(text).has_value() == number, qPrintable(QStringLiteral("[%1]").arg(text)));
        }
    }
    // LeadingNumber reads as much of a number as the text begins with and returns 0 when there is
    // none. Blanks, tabs and line feeds are skipped even between digits. A carriage return, a
    // comma or a second point ends the number, and &H or &O start hex or octal.
    void leadingNumber_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("value");
        QTest::newRow("digits apart") << "1 2" << 12.0;
        QTest::newRow("trailing letters") << "12abc" << 12.0;
        QTest::newRow("hex") << "&H1F" << 31.0;
        QTest::newRow("hex lower") << "&hff" << 255.0;
        QTest::newRow("octal") << "&O17" << 15.0;
        QTest::newRow("exponent") << "1.5E2" << 150.0;
        // D marks an exponent just as E does: 2 × 10³ = 2000.
        QTest::newRow("D exponent") << "2D3" << 2000.0;
        QTest::newRow("exponent without digits") << "7E" << 7.0;
        QTest::newRow("negative fraction") << "-.5" << -0.5;
        QTest::newRow("empty") << "" << 0.0;
        QTest::newRow("no digits first") << "abc12" << 0.0;
        QTest::newRow("sign alone") << "-" << 0.0;
        QTest::newRow("blank sign gap") << " - 5" << -5.0;
        QTest::newRow("tabs and line feeds") << "\t1\n9\t4\n4" << 1944.0;
        QTest::newRow("carriage return stops") << "12\r3" << 12.0;
        QTest::newRow("second point stops") << "1.2.3" << 1.2;
        QTest::newRow("plus") << "+42x" << 42.0;
        QTest::newRow("year with blank") << " 1948" << 1948.0;
        QTest::newRow("comma stops") << "1,5" << 1.0;
        QTest::newRow("ampersand alone") << "&" << 0.0;
        QTest::newRow("hex stops at non-digit") << "&H1G" << 1.0;
    }
    void leadingNumber()
    {
        QFETCH(QString, text);
        QFETCH(double, value);
        QCOMPARE(LeadingNumber(text), value);
    }

    // An overflowing exponent clamps to the largest finite double, keeping its sign. A 400-digit
    // hex number also stays finite.
    void leadingNumberStaysFinite()
    {
        QCOMPARE(LeadingNumber("1E999"), DBL_MAX);
        QCOMPARE(LeadingNumber("-1E999"), -DBL_MAX);
        QVERIFY(std::isfinite(LeadingNumber("&H" + QString(400, 'F'))));
    }

    // NumberText prints up to fifteen significant digits, with no trailing zeros and no point for
    // whole numbers. Very large values use the E+ form.
    void numberText_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("whole") << 152.0 << "152";
        QTest::newRow("half") << 152.5 << "152.5";
        QTest::newRow("negative") << -3.0 << "-3";
        QTest::newRow("zero") << 0.0 << "0";
        QTest::newRow("negative zero") << -0.0 << "0";
        // 45000 × 1.6093 floors to 72418, and times 0.01 this gives a double just off 724.18.
        // Fifteen digits print it as 724.18.
        QTest::newRow("15 digits hide noise") << std::floor(45000 * 1.6093) * 0.01 << "724.18";
        QTest::newRow("fifteen significant") << 2000.0 / 21 << "95.2380952380952";
        QTest::newRow("big whole") << 2147483647.0 << "2147483647";
        QTest::newRow("exponent") << 1e20 << "1E+20";
    }
    void numberText()
    {
        QFETCH(double, value);
        QFETCH(QString, text);
        QCOMPARE(NumberText(value), text);
    }

    // A non-negative value gets a leading blank in place of the sign. Negative zero prints as "
    // 0".
    void signedNumberText()
    {
        QCOMPARE(SignedNumberText(152), QString(" 152"));
        QCOMPARE(SignedNumberText(0), QString(" 0"));
        QCOMPARE(SignedNumberText(-0.0), QString(" 0"));
        QCOMPARE(SignedNumberText(-3), QString("-3"));
    }

    // Exact halves round to the even neighbour, in both signs; anything else rounds to the nearest
    // value.
    void roundHalfEven_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<double>("rounded");
        QTest::newRow("152.5") << 152.5 << 152.0;
        QTest::newRow("153.5") << 153.5 << 154.0;
        QTest::newRow("12.5") << 12.5 << 12.0;
        QTest::newRow("13.5") << 13.5 << 14.0;
        QTest::newRow("-0.5") << -0.5 << 0.0;
        QTest::newRow("-1.5") << -1.5 << -2.0;
        QTest::newRow("-2.5") << -2.5 << -2.0;
        QTest::newRow("below half") << 2.4999 << 2.0;
        QTest::newRow("above half") << 2.5001 << 3.0;
    }
    void roundHalfEven()
    {
        QFETCH(double, value);
        QFETCH(double, rounded);
        QCOMPARE(RoundHalfEven(value), rounded);
    }

    // ByteValue takes only a whole decimal text, with blanks allowed around it but not inside. The
    // value is rounded half to even and must then lie from 0 to 255. A hex text, which
    // LeadingNumber would take, is refused here.
    void byteValue_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("byte"); // -1: refused
        QTest::newRow("plain") << "42" << 42;
        QTest::newRow("blanks around") << "  42 " << 42;
        QTest::newRow("crew text") << " 2" << 2;
        QTest::newRow("half down") << "152.5" << 152;
        QTest::newRow("half up") << "153.5" << 154;
        QTest::newRow("top") << "255" << 255;
        QTest::newRow("rounds to top") << "255.4" << 255;
        // 255.5 rounds to 256, so the range check after rounding refuses it.
        QTest::newRow("rounds past top") << "255.5" << -1;
        QTest::newRow("too big") << "256" << -1;
        // -0.5 rounds to 0, which is in range.
        QTest::newRow("negative half") << "-0.5" << 0;
        QTest::newRow("negative") << "-1" << -1;
        QTest::newRow("letters") << "abc" << -1;
        QTest::newRow("trailing letters") << "12abc" << -1;
        QTest::newRow("empty") << "" << -1;
        QTest::newRow("hex") << "&H1F" << -1;
        QTest::newRow("inside blank") << "1 2" << -1;
        QTest::newRow("exponent") << "1e2" << 100;
    }
    void byteValue()
    {
        QFETCH(QString, text);
        QFETCH(int, byte);
        const std::optional<quint8> value = ByteValue(text);
        QCOMPARE(value ? int(*value) : -1, byte);
    }

    // Every byte survives printing and parsing as a number, and survives the code page in both
    // directions.
    void allBytesRoundTrip()
    {
        for (int byte = 0; byte < 256; ++byte) {
            QCOMPARE(ByteValue(NumberText(byte)).value_or(0), quint8(byte));
            QCOMPARE(CodePage::byteFromChar(CodePage::charFromByte(quint8(byte))).value_or(0), quint8(byte));
        }
    }

    // Int32Value rounds half to even, like ByteValue, and checks the signed 32-bit range after
    // rounding.
    void int32Value()
    {
        QCOMPARE(Int32Value("-1").value(), -1);
        QCOMPARE(Int32Value("2147483647").value(), 2147483647);
        QCOMPARE(Int32Value("-2147483648").value(), qint32(-2147483647 - 1));
        QVERIFY(!Int32Value("2147483648"));
        QVERIFY(!Int32Value("-2147483649"));
        QVERIFY(!Int32Value(""));
        QVERIFY(!Int32Value("12abc"));
        QCOMPARE(Int32Value("12.5").value(), 12);
        QCOMPARE(Int32Value("13.5").value(), 14);
        QCOMPARE(Int32Value("2147483647.4").value(), 2147483647);
        QVERIFY(!Int32Value("2147483647.5")); // rounds to 2^31
        // Int32Bytes is little-endian two's complement: -5 gives 251 followed by three 255s. 40000
        // = 156 × 256 + 64.
        const std::array<quint8, 4> minusFive{251, 255, 255, 255};
        QCOMPARE(Int32Bytes(-5), minusFive);
        const std::array<quint8, 4> forty{64, 156, 0, 0};
        QCOMPARE(Int32Bytes(40000), forty);
        // Reading back, 30000 = 117 × 256 + 48.
        QCOMPARE(Int32FromBytes({255, 255, 255, 255}), -1);
        QCOMPARE(Int32FromBytes({48, 117, 0, 0}), 30000);
    }

    // SplitWord gives high = value / 256 whole, and the rest as low: 1944 = 7 × 256 + 152. A
    // fraction stays with the low part, so 1944.5 gives 152.5.
    void splitWord()
    {
        QCOMPARE(SplitWord(1944).low, 152.0);
        QCOMPARE(SplitWord(1944).high, 7.0);
        QCOMPARE(SplitWord(1944.5).low, 152.5);
        QCOMPARE(SplitWord(300).low, 44.0);
        QCOMPARE(SplitWord(300).high, 1.0);
    }

    // Speed multiplies by 1.6093, floors, then scales by 0.01. So 100 gives 160.93 and then 160,
    // shown as 1.6. -100 floors from -160.93 to -161, shown as -1.61.
    void unitTexts()
    {
        QCOMPARE(UnitText::speed(45000), QString(" 724.18 kph"));
        QCOMPARE(UnitText::speed(40000), QString(" 643.72 kph"));
        QCOMPARE(UnitText::speed(100), QString(" 1.6 kph"));
        QCOMPARE(UnitText::weight(2000), QString(" 907 Kg"));
        QCOMPARE(UnitText::range(99000000), QString(" 750 Miles / 1206Km"));
        // Distance shows stored units divided by 21 as feet, for example 21000 / 21 = 1000 ft.
        // Metres are cut to one decimal: 30.48 shows as 30.4, and 29.03 shows as 29.
        QCOMPARE(UnitText::distance(21000), QString(" 1000ft/ 304.8m"));
        QCOMPARE(UnitText::distance(100), QString(" 4.76190476190476ft/ 1.4m"));
        QCOMPARE(UnitText::distance(2100), QString(" 100ft/ 30.4m"));
        QCOMPARE(UnitText::distance(2000), QString(" 95.2380952380952ft/ 29m"));
        QCOMPARE(UnitText::speed(-100), QString("-1.61 kph"));
        // Box 5 has no unit text, so the result is a null string, not an empty one.
        QVERIFY(UnitText::forBox(5, 1234).isNull());
    }

    // Byte 0x80 and byte 0x9F map to the characters checked here, while 0x81 maps to the code
    // point of the same number. Characters with no byte, such as U+0100, are refused.
    void codePage()
    {
        QCOMPARE(CodePage::charFromByte(0x80), QChar(0x20AC));
        QCOMPARE(CodePage::charFromByte(0x81), QChar(0x81));
        QCOMPARE(CodePage::charFromByte(0x9F), QChar(0x178));
        QCOMPARE(CodePage::charFromByte(0xE9), QChar(0xE9));
        QCOMPARE(CodePage::byteFromChar(QChar(0x20AC)).value(), quint8(0x80));
        QVERIFY(!CodePage::byteFromChar(QChar(0x0100)));
        QVERIFY(!CodePage::byteFromChar(QChar(0x20AD)));
        QCOMPARE(CodePage::decode(QByteArray("Fw  ")), QString("Fw  "));
    }

    // Rows are one-based. Row 85 heads the gun groups, each group row is prefixed with its group
    // number, and 159 = 149 + 10 is group 6's smoke. Row 160, row 6 and row 168 have no label.
    void rowLabels()
    {
        QCOMPARE(Record::rowLabel(1), QString("Pln No"));
        QCOMPARE(Record::rowLabel(65), QString("Default ext view"));
        QCOMPARE(Record::rowLabel(85), QString("Gun Groups"));
        QCOMPARE(Record::rowLabel(89), QString(" 1 Number"));
        QCOMPARE(Record::rowLabel(95), QString(" 1 Ammunition"));
        QCOMPARE(Record::rowLabel(159), QString(" 6 Smoke"));
        QCOMPARE(Record::rowLabel(160), QString());
        QCOMPARE(Record::rowLabel(161), QString("MB 1"));
        QCOMPARE(Record::rowLabel(164), QString("MB 4"));
        QCOMPARE(Record::rowLabel(6), QString());
        QCOMPARE(Record::rowLabel(168), QString());
        QCOMPARE(Record::fieldLabel(14), QString("Stall speed"));
        // Agrees with base(6) in the gun-group tests: 89 + 12 × 5 = 149.
        QCOMPARE(Record::gunGroupBase(6), 149);
    }
};

QTEST_GUILESS_MAIN(NumberTextTest)
#include "test_number_text.moc"
