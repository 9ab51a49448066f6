# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 Tarvelo developers
#
# The layer check on two small trees of its own: one whose includes all point down must
# pass, one with every kind of wrong include must fail and name each of them.
#   cmake -DWORK_DIR=<scratch folder> -P checkLayersTest.cmake
cmake_minimum_required(VERSION 3.25)

set(check "${CMAKE_CURRENT_LIST_DIR}/checkLayers.cmake")
file(REMOVE_RECURSE "${WORK_DIR}")

function(write_tree root)
  foreach(folder app lesson classroom pages board pattern controls files resources/layouts widgets)
    file(WRITE "${root}/${folder}/CMakeLists.txt" "")
  endforeach()
  file(WRITE "${root}/widgets/QWidget" "")
  file(WRITE "${root}/app/main.cpp" "#include \"lesson/theory.h\"\n#include \"controls/cell.h\"\n")
  file(WRITE "${root}/lesson/theory.h"
    "#include \"ui_Theory.h\"\n#include \"pages/page.h\"\n#include \"lesson/table.h\"\n")
  file(WRITE "${root}/resources/layouts/Theory.ui"
    "<ui><customwidget><header>pages/page.h</header></customwidget></ui>\n")
  file(WRITE "${root}/pages/page.h" "#include <QWidget>\n#include \"board/board.h\"\n")
  file(WRITE "${root}/board/board.h" "#include \"pattern/lines.h\"\n")
  file(WRITE "${root}/pattern/lines.h"
    "#include <QList>\n#include <QtCore/QPointF>\n#include \"files/read.h\"\n")
  file(WRITE "${root}/files/read.h" "#include <QByteArray>\n")
  file(WRITE "${root}/controls/cell.h" "#include <QWidget>\n")
endfunction()

function(run_check root result output)
  execute_process(COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${root} -DWIDGETS_DIR=${root}/widgets
                          -P ${check}
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  set(${result} "${rc}" PARENT_SCOPE)
  set(${output} "${out}${err}" PARENT_SCOPE)
endfunction()

set(failures)

write_tree("${WORK_DIR}/good")
run_check("${WORK_DIR}/good" rc out)
if(NOT rc EQUAL 0)
  list(APPEND failures "a tree whose includes all point down was refused:\n${out}")
endif()
foreach(arrow "app -> lesson \\(1\\)" "lesson -> pages \\(2\\)" "pages -> board \\(1\\)"
              "pattern -> files \\(1\\)")
  if(NOT out MATCHES "${arrow}")
    list(APPEND failures "the arrow ${arrow} is not listed:\n${out}")
  endif()
endforeach()

set(bad "${WORK_DIR}/bad")
write_tree("${bad}")
file(APPEND "${bad}/pages/page.h" "#include \"app/main.h\"\n")
file(APPEND "${bad}/lesson/theory.h" "#include \"classroom/record.h\"\n")
file(APPEND "${bad}/pattern/lines.h" "#include <QWidget>\n#include <QtWidgets/QLabel>\n")
file(APPEND "${bad}/pattern/lines.h" "#include \"controls/cell.h\"\n")
file(WRITE "${bad}/resources/layouts/Page.ui"
  "<ui><customwidget><header>lesson/theory.h</header></customwidget></ui>\n")
file(APPEND "${bad}/pages/page.h" "#include \"ui_Page.h\"\n")
file(WRITE "${bad}/newpart/CMakeLists.txt" "")
file(WRITE "${bad}/newpart/thing.cpp" "")
run_check("${bad}" rc out)
if(rc EQUAL 0)
  list(APPEND failures "a tree with wrong includes passed:\n${out}")
endif()
foreach(expected
    "pages/page.h: includes app/main.h: app/ is above pages/"
    "lesson/theory.h: includes classroom/record.h: lesson/ and classroom/ are on one layer"
    "pattern/lines.h: includes <QWidget>: pattern/ is free of widgets"
    "pattern/lines.h: includes <QtWidgets/QLabel>: pattern/ is free of widgets"
    "pattern/lines.h: includes controls/cell.h: pattern/ is free of widgets"
    "pages/page.h: includes lesson/theory.h \\(through resources/layouts/Page.ui\\): lesson/ is above pages/"
    "newpart/ has no layer"
    "Layers: 7 include")
  if(NOT out MATCHES "${expected}")
    list(APPEND failures "not reported: ${expected}\n${out}")
  endif()
endforeach()

file(REMOVE_RECURSE "${WORK_DIR}")
if(failures)
  string(REPLACE ";" "\n" text "${failures}")
  message(FATAL_ERROR "${text}")
endif()
message("The layer check passes a sound tree and names every wrong include of a broken one.")
