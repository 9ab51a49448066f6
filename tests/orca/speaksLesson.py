#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 Tarvelo developers
"""Does the lesson by keys alone, as a pupil who cannot see the screen does, and checks
after each action what Orca speaks (read from ORCA_LOG, written by orcaWithSpeechLog.py).

    speaksLesson.py PROGRAM [TRANSCRIPT]

Run under runWithOrca.sh. The whole speech of the run is written to TRANSCRIPT (or
beside ORCA_LOG) for a person to read."""

import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

program = os.path.abspath(sys.argv[1])
logPath = os.environ["ORCA_LOG"]
transcript = sys.argv[2] if len(sys.argv) > 2 else os.path.join(os.path.dirname(logPath), "transcript.txt")
failures = []

PANEL = re.compile(r"^(.*) panel\.$")
SPEECH = re.compile(r"SPEECH OUTPUT: '(.*?)'(?=\s*(?:\{|$))", re.M)


class Speech:
    """What Orca has spoken, read as it grows."""

    def __init__(self):
        self.said = []
        self.offset = 0
        # Orca names a panel as the focus enters it: the last one named.
        self.panels = []

    def read(self):
        with open(logPath, encoding="utf-8", errors="replace") as log:
            log.seek(self.offset)
            chunk = log.read()
        # Only whole lines: Orca may be writing the next one.
        end = chunk.rfind("\n") + 1
        self.offset += len(chunk[:end].encode("utf-8"))
        for phrase in SPEECH.findall(chunk[:end]):
            self.said.append(phrase)
            panel = PANEL.match(phrase)
            self.panels.append(panel.group(1) if panel else (self.panels[-1] if self.panels else ""))
        return self.said

    def mark(self):
        self.read()
        return len(self.said)


speech = Speech()


def key(*names):
    subprocess.run(["xdotool", "key", "--clearmodifiers", "--delay", "60", *names], check=True)


CYRILLIC = dict(zip("абвгдеёжзийклмнопрстуфхцчшщъыьэюя",
                    "a be ve ghe de ie io zhe ze i shorti ka el em en o pe er es te u ef ha tse "
                    "che sha shcha hardsign yeru softsign e yu ya".split()))


def keyOf(char):
    """The key that types `char`, by its key name: "xdotool type" drops letters that are not
    on the keyboard's layout, while "xdotool key" with the letter's own name does not."""
    name = CYRILLIC.get(char.lower())
    if name is None:
        return char
    return "Cyrillic_" + name if char.islower() else "shift+Cyrillic_" + name


def typeText(text):
    for char in text:
        key(keyOf(char))


def heard(since, pattern, timeout=8.0):
    """The first phrase after mark `since` that matches `pattern`, waited for."""
    wanted = re.compile(pattern)
    deadline = time.monotonic() + timeout
    while True:
        for phrase in speech.read()[since:]:
            if wanted.search(phrase):
                return phrase
        if time.monotonic() > deadline:
            return None
        time.sleep(0.1)


def quiet(seconds=0.6):
    """Waits until Orca has said nothing new for `seconds`."""
    count = speech.mark()
    while True:
        time.sleep(seconds)
        now = speech.mark()
        if now == count:
            return
        count = now


def expect(what, since, pattern, timeout=8.0):
    phrase = heard(since, pattern, timeout)
    if phrase is None:
        failures.append("%s: expected /%s/, Orca said: %s" % (what, pattern, speech.said[since:]))
        print("FAIL:", failures[-1], flush=True)
    else:
        print("ok: %s: %s" % (what, phrase), flush=True)
    return phrase


def press(what, keys, pattern, timeout=8.0, critical=False):
    since = speech.mark()
    key(*keys)
    phrase = expect(what, since, pattern, timeout)
    if critical and phrase is None:
        raise Stop(what)
    return phrase


def step(what, pattern):
    """Return (the default button "Далее >") and the step that must follow."""
    press(what, ["Return"], pattern, critical=True)
    quiet()


class Stop(Exception):
    """A step was not reached: what follows cannot be checked."""


def tabTo(pattern, inside=None, limit=30):
    """Tabs until Orca names a control that matches `pattern`, within the panel that
    matches `inside` when given."""
    wanted = re.compile(pattern)
    for _ in range(limit):
        since = speech.mark()
        key("Tab")
        # The control the focus reached, said after Orca's echo of the key itself.
        heard(since, r"^(?!tab $).", timeout=3.0)
        quiet(0.3)
        for k in range(since, len(speech.said)):
            if wanted.search(speech.said[k]) and (
                    inside is None or re.search(inside, speech.panels[k])):
                print("ok: Tab reached: %s" % speech.said[k], flush=True)
                return True
    failures.append("Tab never reached /%s/" % pattern)
    print("FAIL:", failures[-1], flush=True)
    return False


def main():
    work = tempfile.mkdtemp(prefix="tarvelo-orca-")
    home = os.path.join(work, "home")
    os.makedirs(os.path.join(home, "Documents"))
    env = dict(os.environ, HOME=home, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")
    env.pop("QT_QPA_PLATFORM", None)
    app = subprocess.Popen([program], cwd=os.path.dirname(program), env=env,
                           stdout=open(os.path.join(work, "program.log"), "w"),
                           stderr=subprocess.STDOUT)
    try:
        run(home)
    except Stop as stop:
        print("stopped: %s was not reached" % stop, flush=True)
    finally:
        endProgram(app)
    # With a class folder the lesson starts with the name dialog.
    classHome = os.path.join(work, "classHome")
    os.makedirs(os.path.join(classHome, ".config", "tarvelo"))
    os.makedirs(os.path.join(classHome, "Documents"))
    os.makedirs(os.path.join(work, "class"))
    with open(os.path.join(classHome, ".config", "tarvelo", "tarvelo.conf"), "w") as conf:
        conf.write("[class]\nfolder=%s\n" % os.path.join(work, "class"))
    app = subprocess.Popen([program], cwd=os.path.dirname(program),
                           env=dict(env, HOME=classHome,
                                    XDG_CONFIG_HOME=os.path.join(classHome, ".config")),
                           stdout=open(os.path.join(work, "program-class.log"), "w"),
                           stderr=subprocess.STDOUT)
    try:
        nameDialog()
    except Stop as stop:
        print("stopped: %s was not reached" % stop, flush=True)
    finally:
        endProgram(app)
    # The teacher's window on that class, where the lesson just begun has left its record.
    app = subprocess.Popen([program, "--class", os.path.join(work, "class")],
                           cwd=os.path.dirname(program), env=dict(env, HOME=classHome),
                           stdout=open(os.path.join(work, "program-teacher.log"), "w"),
                           stderr=subprocess.STDOUT)
    try:
        teacherWindow(classHome)
    except Stop as stop:
        print("stopped: %s was not reached" % stop, flush=True)
    finally:
        endProgram(app)
        speech.read()
        with open(transcript, "w", encoding="utf-8") as out:
            out.write("\n".join(speech.said) + "\n")
        shutil.rmtree(work, ignore_errors=True)
    print("Orca's speech of this run: %s" % transcript)
    if failures:
        print("%d checks failed" % len(failures))
        sys.exit(1)


def endProgram(app):
    app.terminate()
    try:
        app.wait(timeout=10)
    except subprocess.TimeoutExpired:
        app.kill()


def nameDialog():
    """The name dialog: Enter with no name says why the lesson does not start; with a name,
    Enter starts it."""
    since = speech.mark()
    subprocess.run(["xdotool", "search", "--sync", "--onlyvisible", "--name", "MainForm"],
                   check=True, stdout=subprocess.DEVNULL, timeout=30)
    expect("the window opens again", since, r"MainForm", timeout=15)
    quiet()
    tabTo(r"Начать обучение")
    press("the name dialog", ["space"], r"Урок для класса", critical=True)
    quiet()
    press("no name: why not", ["Return"],
          r"^notification Урок не начат: напиши имя и фамилию, иначе учитель не узнает")
    quiet()
    typeText("Аня")
    quiet()
    press("a name: the lesson starts", ["Return"], r"Шаг 1 из 12", timeout=10)
    quiet()


def teacherWindow(home):
    """The teacher's window by keys: the summary line read, Tab out of the table to the
    CSV, the file saved under a name typed without its ending and the saving said."""
    since = speech.mark()
    subprocess.run(["xdotool", "search", "--sync", "--onlyvisible", "--name", "Сводка по классу"],
                   check=True, stdout=subprocess.DEVNULL, timeout=30)
    expect("the teacher's window opens", since, r"Сводка по классу", timeout=15)
    quiet()
    tabTo(r"Учеников: 1", limit=12)
    tabTo(r"Сохранить CSV для Moodle", limit=14)
    press("the save dialog", ["space"], r"Оценки для Moodle", timeout=10, critical=True)
    quiet()
    key("ctrl+a")
    typeText("оценки")
    quiet()
    press("the marks saved", ["Return"], r"Файл сохранён: .*оценки\.csv", timeout=10)
    quiet()
    if not os.path.isfile(os.path.join(home, "Documents", "оценки.csv")):
        failures.append("the marks were not saved as оценки.csv in Documents")
        print("FAIL:", failures[-1], flush=True)


def answerLines(answers):
    """Steps 1 and 2: one answer in each question's group."""
    for question, answer in enumerate(answers, start=1):
        chooseAnswer(r"Вопрос №%d" % question, answer)


def chooseAnswer(group, answer):
    """Tabs into the radio buttons of `group`; the arrows walk them, choosing as they go,
    until Orca names `answer`."""
    since = speech.mark()
    tabTo(r"radio button", inside=r"^%s$" % group)
    if heard(since, r"^%s\.$" % answer, timeout=0.1) is None:
        for arrow in ["Down"] * 3 + ["Up"] * 3:
            since = speech.mark()
            key(arrow)
            if heard(since, r"^%s\.$" % answer, timeout=2.0):
                break
    quiet(0.3)
    since = speech.mark()
    key("space")
    heard(since, r"selected", timeout=4.0)
    quiet(0.3)


def typeWord(letters):
    """Types letter by letter, each once Orca has echoed the one before."""
    for letter in letters:
        since = speech.mark()
        typeText(letter)
        heard(since, r"(?i)%s" % letter, timeout=4.0)
        quiet(0.3)


def chooseInList(name, index, value):
    """Tabs to the list named `name` and walks down to item `index` (from 0)."""
    tabTo(name)
    for k in range(index + 1):
        since = speech.mark()
        key("Down")
        if k == index:
            expect("list %s says its value" % name, since, value)
        quiet(0.3)


def run(home):
    since = speech.mark()
    subprocess.run(["xdotool", "search", "--sync", "--onlyvisible", "--name", "MainForm"],
                   check=True, stdout=subprocess.DEVNULL, timeout=30)
    expect("the window opens", since, r"MainForm", timeout=15)
    quiet()
    tabTo(r"Начать обучение")
    press("the lesson starts", ["space"], r"Шаг 1 из 12\. Как называется", critical=True)
    quiet()

    # Step 1: twice wrong, then help is offered, then right.
    answerLines(["Сплошная толстая"] * 3)
    press("a wrong answer", ["Return"], r"Шаг 1: неверно, попытка 2\.?$")
    quiet()
    answerLines(["Сплошная толстая"] * 3)
    press("help offered", ["Return"], r"Шаг 1: неверно, попытка 3\. Доступна подсказка")
    quiet()
    tabTo(r"Подсказка push button")
    press("the help window opens", ["space"], r"Страница подсказки")
    quiet()
    since = speech.mark()
    for _ in range(6):
        key("Down")
        quiet(0.4)
        if heard(since, r"Чертёж выполняют линиями", timeout=0.1):
            break
    expect("the help page is read line by line", since, r"Чертёж выполняют линиями")
    if any("\ufdd0" in p or "\ufdd1" in p for p in speech.said):
        failures.append("the frame markers of the help page were spoken")
    key("Escape")
    quiet()
    answerLines(["Пунктирная", "Сплошная толстая", "Сплошная тонкая"])
    step("a right answer", r"Шаг 1: верно\. Шаг 2 из 12\. ")

    answerLines(["Линия невидимого контура", "Линия видимого контура", "Размерная линия"])
    step("step 3 reached", r"Шаг 2: верно\. Шаг 3 из 12\. ")
    # Step 3: the letters; a given letter is said with the cell next to it.
    since = speech.mark()
    typeWord("голниаандалиейа")
    expect("a given letter is said where it stands", since, r"Слово \d, буква \d+; (перед|после) ней буква \d+ дана: [А-Я]")
    step("step 4 reached", r"Шаг 3: верно\. Шаг 4 из 12\. ")

    for box in ("Уменьшается", "Увеличивается"):
        tabTo(box)
        key("space")
        quiet(0.3)
    step("step 5 reached", r"Шаг 4: верно\. Шаг 5 из 12\. ")

    # Step 5: each list says its value as it changes, and again when Tab comes back to it.
    for cube, index in ((1, 1), (2, 0), (4, 2), (5, 3)):
        chooseInList(r"Кубик %d" % cube, index, r"\d:\d")
    since = speech.mark()
    tabTo(r"Кубик 1")
    expect("a chosen list says its value on focus", since, r"\d:\d")
    step("step 6 reached", r"Шаг 5: верно\. Шаг 6 из 12\. ")

    typeWord("ВИИМОГАЗМЕНЫЫНОСЫЕ")
    step("step 7 reached", r"Шаг 6: верно\. Шаг 7 из 12\. ")

    # Step 7, a study page: its pictures and texts are reached by Tab.
    tabTo(r"Коробочка и шесть направлений")
    tabTo(r"(?i)^Виды: 1 - спереди")
    step("step 8 reached", r"Шаг 7 пройден\. Шаг 8 из 12\. ")

    # Step 8: six lists; the focus starts on the first.
    order = ["Сверху", "Сзади", "Снизу", "Слева", "Спереди", "Справа"]
    for k, view in enumerate(["Спереди", "Сверху", "Слева", "Справа", "Сзади", "Снизу"], 1):
        if k > 1:
            tabTo(r"Вид %d" % k)
        since = speech.mark()
        for _ in range(order.index(view) + 1):
            key("Down")
            quiet(0.2)
        expect("list Вид %d says %s" % (k, view), since, view)
    step("step 9 reached", r"Шаг 8: верно\. Шаг 9 из 12\. ")

    for box in ("Сверху", "Слева", "Спереди"):
        tabTo(r"^%s" % box)
        key("space")
        quiet(0.3)
    step("step 10 reached", r"Шаг 9: верно\. Шаг 10 из 12\. ")

    # Step 10: each definition read whole, in reading order, and never line by line.
    since = speech.mark()
    tabTo(r"Определение A: A\) Чертеж - изображение изделия, выполнен+ое с помощью чертежных "
          r"инструментов по определенным правилам")
    tabTo(r"Определение C: C\) Эскиз - изображение детали, выполнен+ое от руки")
    if any(re.search(r"\w- \w", p) for p in speech.said[since:]):
        failures.append("a definition was read with its line breaks: %s" % speech.said[since:])
    chooseAnswer(r"Варианты ответа", "Чертеж")
    step("step 11 reached", r"Шаг 10: верно\. Шаг 11 из 12\. ")

    tabTo(r"Правила: ")
    step("step 12 reached", r"Шаг 11 пройден\. Шаг 12 из 12\. ")

    # Step 12: the board by keys, every action said.
    tabTo(r"Доска")
    press("cursor moves", ["Right"], r"столбец 1, строка 0")
    for _ in range(4):
        key("Right")
    for _ in range(5):
        key("Down")
    quiet()
    press("line started", ["space"], r"Линия начата: столбец 5, строка 5")
    for _ in range(5):
        key("Right")
    quiet()
    press("line drawn", ["space"], r"Линия проведена: сплошная толстая, начало: столбец 5, "
          r"строка 5, конец: столбец 10, строка 5\. Линий: 1")
    press("dash tool", ["2"], r"Инструмент: штрихпунктирная")
    press("second line started", ["space"], r"Линия начата: столбец 10, строка 5")
    press("band followed", ["Down"], r"столбец 10, строка 6; начало линии: столбец 10, строка 5")
    press("line abandoned", ["Escape"], r"Начатая линия отменена")
    key("space")
    for _ in range(5):
        key("Down")
    quiet()
    press("dash line drawn", ["space"], r"Линия проведена: штрихпунктирная.*Линий: 2")
    press("line taken back", ["BackSpace"], r"Последняя линия убрана\. Линий: 1")
    press("solid tool", ["1"], r"Инструмент: сплошная толстая")
    quiet()
    checkWindow()
    step("results", r"Урок окончен\. Результаты: Вопрос 1 : 3")
    tabTo(r"Результаты по шагам: Вопрос 1 : 3")

    # The report: the pupil's name, the proposed file, saved.
    press("report dialog", ["ctrl+s"], r"\w", timeout=10)
    quiet()
    typeText("Аня")
    key("Return")
    quiet(1.0)
    press("report saved", ["Return"], r"Отчёт сохранён: ", timeout=15)
    quiet()


def checkWindow():
    """The check window of the board (Ctrl+R): the verdict with the window and nothing of the
    legend, a link that says where it leads, the help part it opens, the fold's result when
    the fold ends and when Tab reaches it; Esc back to the board."""
    since = speech.mark()
    key("ctrl+r")
    expect("the check's verdict", since, r"Развёртка начерчена с ошибками|На доске нет", timeout=10)
    quiet()
    stray = [p for p in speech.said[since:] if re.search(r"не тот тип линии|^не хватает|^лишняя", p)]
    if stray:
        failures.append("the legend was read with the verdict: %s" % stray)
        print("FAIL:", failures[-1], flush=True)
    press("a link says its target", ["Tab"],
          r"Ссылка «как надо»: подсказка к шагу 12, раздел «[^»]+»\. Ошибка: ")
    quiet()
    press("the next link says its own", ["Tab"],
          r"раздел «Лишние линии»\. Ошибка: Лишние линии, которых нет на развёртке")
    quiet()
    press("the help opens at the link's part", ["Return"], r"Раздел подсказки: Лишние линии",
          timeout=10)
    quiet()
    # The caret stands at that part: the next line read is the part's own text.
    press("the help goes on from the part", ["Down"], r"Всё, чего нет на развёртке|лишнее")
    quiet()
    key("Escape")
    quiet()
    press("the fold tab's result when the fold ends", ["ctrl+Tab"],
          r"складывать нечего|Коробочка|Развёртка не складывается", timeout=12)
    quiet()
    tabTo(r"Результат сложения: ", limit=8)
    tabTo(r"Закрыть", limit=3)
    since = speech.mark()
    key("Escape")
    quiet()


if __name__ == "__main__":
    main()
