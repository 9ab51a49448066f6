// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Tarvelo developers

// The answer rules of the choice pages alone: no window, no widget, no application
// beyond the core. A fault here shows as one failing rule, not as a page that misbehaves.

#include "pages/answerRules.h"

#include <QtTest>

#include <optional>
#include <span>

using namespace answerRules;

// Calls the free functions of answerRules directly with plain numbers and compares what comes
// back. For the table-driven tests, Qt Test runs the function once for each row of the slot with
// the same name plus _data, so columns and QFETCH names must match in name and type. A page's
// state travels as a bit mask, one bit per question or box, and each rule returns the new mask
// together with what should happen to the next button. No state is kept between rows.
class TestRules : public QObject
{
    Q_OBJECT

private slots:
    void markAnsweredRule_data();
    void markAnsweredRule();
    void trackTickedRule_data();
    void trackTickedRule();
    void chooseOneRule_data();
    void chooseOneRule();
    void keyHoldsStopsAtFirstFailure();
    void keyMaskOfKeys_data();
    void keyMaskOfKeys();
};

void TestRules::markAnsweredRule_data()
{
    // The rows expect the bit to be added to the mask, and Enable once the result equals full: 5
    // with bit 1 gives 7, which matches 7. A bit of -1 or 32 cannot be held in a 32-bit mask, so
    // the mask comes back unchanged with Keep.
    QTest::addColumn<quint32>("mask");
    QTest::addColumn<int>("bit");
    QTest::addColumn<quint32>("full");
    QTest::addColumn<quint32>("after");
    QTest::addColumn<int>("next");

    // The enum values go through the table as int, and the test converts outcome.next in the same
    // way before comparing.
    const int keep = int(NextButton::Keep), enable = int(NextButton::Enable);
    QTest::addRow("first answer of three") << 0u << 1 << 7u << 2u << keep;
    QTest::addRow("last answer of three") << 5u << 1 << 7u << 7u << enable;
    QTest::addRow("answer changed on a full page") << 7u << 0 << 7u << 7u << enable;
    QTest::addRow("same question again") << 1u << 0 << 7u << 1u << keep;
    QTest::addRow("fourth list of step 5") << 7u << 3 << 15u << 15u << enable;
    QTest::addRow("five lists of six") << 0x1fu << 0 << 63u << 0x1fu << keep;
    QTest::addRow("sixth list of step 8") << 0x1fu << 5 << 63u << 63u << enable;
    QTest::addRow("no bit") << 3u << -1 << 7u << 3u << keep;
    QTest::addRow("bit beyond the mask") << 3u << 32 << 7u << 3u << keep;
}

void TestRules::markAnsweredRule()
{
    QFETCH(quint32, mask);
    QFETCH(int, bit);
    QFETCH(quint32, full);
    QFETCH(quint32, after);
    QFETCH(int, next);
    const Outcome outcome = markAnswered(mask, bit, full);
    QCOMPARE(outcome.mask, after);
    QCOMPARE(int(outcome.next), next);
}

void TestRules::trackTickedRule_data()
{
    // Here the button depends on an exact count: Enable only while the number of ticked boxes
    // equals wanted. One tick too many disables it again, as when 6 (two ticks) becomes 7 (three)
    // with two wanted.
    QTest::addColumn<quint32>("mask");
    QTest::addColumn<int>("bit");
    QTest::addColumn<bool>("ticked");
    QTest::addColumn<int>("boxes");
    QTest::addColumn<int>("wanted");
    QTest::addColumn<quint32>("after");
    QTest::addColumn<int>("next");

    const int enable = int(NextButton::Enable), disable = int(NextButton::Disable);
    QTest::addRow("step 4 first tick") << 0u << 2 << true << 4 << 2 << 4u << disable;
    QTest::addRow("step 4 second tick") << 4u << 1 << true << 4 << 2 << 6u << enable;
    QTest::addRow("step 4 third tick") << 6u << 0 << true << 4 << 2 << 7u << disable;
    QTest::addRow("step 4 untick back to two") << 7u << 0 << false << 4 << 2 << 6u << enable;
    QTest::addRow("untick of a clear box") << 0u << 3 << false << 4 << 2 << 0u << disable;
    QTest::addRow("step 9 third tick") << 9u << 4 << true << 6 << 3 << 25u << enable;
    QTest::addRow("step 9 fourth tick") << 25u << 1 << true << 6 << 3 << 27u << disable;
    QTest::addRow("step 9 untick leaves the others")
        << 11u << 1 << false << 6 << 3 << 9u << disable;
    // 0x43 has bits 0, 1 and 6 set. With six boxes only bits 0 to 5 count, which makes two of the
    // three wanted, so the button is disabled; counting bit 6 would wrongly reach three. The stray
    // bit still stays in the mask.
    QTest::addRow("bits beyond the boxes are not counted")
        << 0x43u << 1 << true << 6 << 3 << 0x43u << disable;
    QTest::addRow("no bit counts what is there") << 6u << -1 << true << 4 << 2 << 6u << enable;
}

void TestRules::trackTickedRule()
{
    QFETCH(quint32, mask);
    QFETCH(int, bit);
    QFETCH(bool, ticked);
    QFETCH(int, boxes);
    QFETCH(int, wanted);
    QFETCH(quint32, after);
    QFETCH(int, next);
    const Outcome outcome = trackTicked(mask, bit, ticked, boxes, wanted);
    QCOMPARE(outcome.mask, after);
    QCOMPARE(int(outcome.next), next);
}

void TestRules::chooseOneRule_data()
{
    // A choice replaces the mask instead of adding to it: mask 1 with bit 1 gives 2, not 3. One
    // choice is enough for Enable, while a bit of -1 leaves both mask and button alone.
    QTest::addColumn<quint32>("mask");
    QTest::addColumn<int>("bit");
    QTest::addColumn<quint32>("after");
    QTest::addColumn<int>("next");

    const int keep = int(NextButton::Keep), enable = int(NextButton::Enable);
    QTest::addRow("first choice") << 0u << 0 << 1u << enable;
    QTest::addRow("a later choice replaces") << 1u << 1 << 2u << enable;
    QTest::addRow("third answer") << 2u << 2 << 4u << enable;
    QTest::addRow("no bit") << 2u << -1 << 2u << keep;
}

void TestRules::chooseOneRule()
{
    QFETCH(quint32, mask);
    QFETCH(int, bit);
    QFETCH(quint32, after);
    QFETCH(int, next);
    const Outcome outcome = chooseOne(mask, bit);
    QCOMPARE(outcome.mask, after);
    QCOMPARE(int(outcome.next), next);
}

void TestRules::keyHoldsStopsAtFirstFailure()
{
    const KeyEntry key[] = {{"first", 1}, {"second", 4}, {"third", 0}};
    // Records the order in which controls are read, which shows where keyHolds stopped.
    QStringList read;
    QHash<QString, int> values{{"first", 1}, {"second", 3}, {"third", 0}};
    const Reader reader = [&](const char *name) {
        read << QLatin1String(name);
        // The default has to differ from every value in the key. The third entry expects 0, so a
        // default of 0 would let a missing control pass as right.
        return values.value(QLatin1String(name), -1);
    };
    QVERIFY(!keyHolds(key, reader));
    QCOMPARE(read, QStringList({"first", "second"}));

    read.clear();
    // The reader captures values by reference, so this change is seen by the next call without
    // building a new reader.
    values["second"] = 4;
    QVERIFY(keyHolds(key, reader));
    QCOMPARE(read, QStringList({"first", "second", "third"}));

    read.clear();
    values.remove("third"); // a missing control reads as no value
    QVERIFY(!keyHolds(key, reader));
}

void TestRules::keyMaskOfKeys_data()
{
    // Each mask is the sum of the key's bits: 6 is bits 1 and 2, 25 is bits 0, 3 and 4, and 2 is
    // bit 1 alone.
    QTest::addColumn<int>("step");
    QTest::addColumn<quint32>("mask");

    // The bits are the boxes' and answers' numbers on the page, 0 upward in key order.
    QTest::addRow("step 4") << 4 << 6u;
    QTest::addRow("step 9") << 9 << 25u;
    QTest::addRow("step 10") << 10 << 2u;
}

void TestRules::keyMaskOfKeys()
{
    QFETCH(int, step);
    QFETCH(quint32, mask);
    // Any step other than 4 and 9 gets StepAKey, so a row for a new step needs its own branch
    // here. The explicit spans give the branches one type and keep each array's length.
    const std::span<const KeyEntry> key = step == 4   ? std::span<const KeyEntry>(Step4Key)
                                          : step == 9 ? std::span<const KeyEntry>(Step9Key)
                                                      : std::span<const KeyEntry>(StepAKey);
    QStringList names;
    for (const KeyEntry &line : key)
        names << QLatin1String(line.control);
    // A control's bit is its place in the key table, so reordering a key's entries changes the
    // mask expected above.
    const auto position = [&](const char *name) { return int(names.indexOf(QLatin1String(name))); };
    QCOMPARE(keyMask(key, position), std::optional<quint32>(mask));
    // A control without a bit makes the key unmatchable.
    QCOMPARE(keyMask(key, [](const char *) { return -1; }), std::nullopt);
}

QTEST_GUILESS_MAIN(TestRules)
#include "tst_rules.moc"
