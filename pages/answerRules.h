// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Tarvelo developers

#pragma once

#include <QtGlobal>

#include <functional>
#include <optional>
#include <span>

// The answer rules of the choice pages, free of widgets: each takes the answer mask and
// what the pupil just did, and returns the new mask and what becomes of "Далее >".
namespace answerRules
{

enum class NextButton { Keep, Enable, Disable };

struct Outcome {
    quint32 mask;
    NextButton next;
    friend bool operator==(const Outcome &, const Outcome &) = default;
};

// The mask of `count` items, all answered: bits 0 to count - 1.
quint32 fullMask(int count);

// Steps 1, 2, 5 and 8: item `bit` has been answered. "Далее >" is enabled once the mask
// is `full`; the rule never disables it. A bit outside the mask changes nothing.
Outcome markAnswered(quint32 mask, int bit, quint32 full);

// Steps 4 and 9: box `bit` of `boxes` is now ticked or not. The mask keeps exactly the
// ticked boxes; "Далее >" is enabled while exactly `wanted` of them are ticked and
// disabled otherwise.
Outcome trackTicked(quint32 mask, int bit, bool ticked, int boxes, int wanted);

// Step 10: answer `bit` is the choice; it replaces any earlier one.
Outcome chooseOne(quint32 mask, int bit);

// One line of an answer key: the control and the value it must hold (the item number of
// a list; 1 for a button that must be selected or ticked, 0 for one that must not).
struct KeyEntry {
    const char *control;
    int expected;
};

// Reads the value that a key line compares: the control's state, or its bit of the mask.
using Reader = std::function<int(const char *control)>;

// True when every line of `key` holds, tested in key order and stopping at the first
// line that fails.
bool keyHolds(std::span<const KeyEntry> key, const Reader &read);

// The mask a page whose mask is judged as a whole must hold: the bits of the controls
// the key wants selected or ticked, `bitOf` giving a control's bit. Nothing when a
// control has no bit, so that no mask can match.
std::optional<quint32> keyMask(std::span<const KeyEntry> key, const Reader &bitOf);

// --- the answer keys ------------------------------------------------------------------

// Step 1: the dashed line, the thick solid line, the thin solid line; step 2 has its
// right answers in the same places.
inline constexpr KeyEntry Step1Key[] = {
    {"Question1Answer3RadioButton", 1}, // "Пунктирная"
    {"Question2Answer1RadioButton", 1}, // "Сплошная толстая"
    {"Question3Answer2RadioButton", 1}, // "Сплошная тонкая"
};
inline constexpr KeyEntry Step2Key[] = {
    {"Question1Answer3RadioButton", 1}, // "Линия невидимого контура"
    {"Question2Answer1RadioButton", 1}, // "Линия видимого контура"
    {"Question3Answer2RadioButton", 1}, // "Размерная линия"
};
// Step 4: judged by the mask of the ticked boxes.
inline constexpr KeyEntry Step4Key[] = {
    {"Answer1CheckBox", 0}, // "Удаляется"
    {"Answer2CheckBox", 1}, // "Уменьшается"
    {"Answer3CheckBox", 1}, // "Увеличивается"
    {"Answer4CheckBox", 0}, // "Удлиняется"
};
// Step 5: item numbers 0 "2:1", 1 "4:1", 2 "1:2", 3 "1:4"; the middle cube is fixed at 1:1.
inline constexpr KeyEntry Step5Key[] = {
    {"Cube1ComboBox", 1},
    {"Cube2ComboBox", 0},
    {"Cube4ComboBox", 2},
    {"Cube5ComboBox", 3},
};
// Step 8: item numbers 0 "Сверху", 1 "Сзади", 2 "Снизу", 3 "Слева", 4 "Спереди", 5 "Справа".
inline constexpr KeyEntry Step8Key[] = {
    {"Answer1ComboBox", 4}, {"Answer2ComboBox", 0}, {"Answer3ComboBox", 3},
    {"Answer4ComboBox", 5}, {"Answer5ComboBox", 1}, {"Answer6ComboBox", 2},
};
// Step 9: judged by the mask of the ticked boxes.
inline constexpr KeyEntry Step9Key[] = {
    {"Answer1CheckBox", 1}, // "Сверху"
    {"Answer2CheckBox", 0}, // "Сзади"
    {"Answer3CheckBox", 0}, // "Снизу"
    {"Answer4CheckBox", 1}, // "Слева"
    {"Answer5CheckBox", 1}, // "Спереди"
    {"Answer6CheckBox", 0}, // "Справа"
};
// Step 10: judged by the mask, which holds the one choice.
inline constexpr KeyEntry StepAKey[] = {
    {"Answer1RadioButton", 0}, // "Технический рисунок"
    {"Answer2RadioButton", 1}, // "Чертеж"
    {"Answer3RadioButton", 0}, // "Эскиз"
};

} // namespace answerRules
