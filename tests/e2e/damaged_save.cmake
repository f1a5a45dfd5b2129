# The shipped game on a data directory whose save and preferences are
# damaged: it plays, keeps both damaged files beside, and keeps the mute
# setting of a preferences file written with Windows line endings.
#   cmake -DUPDRAFT=<binary> -DDATA=<dir> -DINPUT=<hold_left.input> -P damaged_save.cmake
# A best score is written only when a run that scored ends: the bot climbs,
# then the held Left key of INPUT drags it into a loss. The first seed whose run ends that way is used.
set(found FALSE)
foreach(seed RANGE 1 12)
  file(REMOVE_RECURSE ${DATA})
  file(MAKE_DIRECTORY ${DATA})
  file(WRITE ${DATA}/PL_DATA.dat "not a save file")
  file(WRITE ${DATA}/prefs.txt "isAudioOn=0\r\nbroken line\r\n")
  execute_process(COMMAND ${UPDRAFT} --headless --bot --no-continue --frames 6000 --seed ${seed}
    --input ${INPUT} --data-dir ${DATA}
    RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "the game failed (${result}) on seed ${seed}: ${out}${err}")
  endif()
  if(out MATCHES "\"highScore\":[1-9]")
    set(found TRUE)
    break()
  endif()
endforeach()
if(NOT found)
  message(FATAL_ERROR "no seed of 1 to 12 ended a scoring run, so no best score was written: ${out}")
endif()
file(READ ${DATA}/PL_DATA.dat.damaged kept)
if(NOT kept STREQUAL "not a save file")
  message(FATAL_ERROR "the damaged save was not kept: '${kept}'")
endif()
string(REGEX MATCHALL "kept as PL_DATA.dat.damaged" warnings "${err}")
list(LENGTH warnings count)
if(NOT count EQUAL 1)
  message(FATAL_ERROR "expected one warning about the kept save, got ${count}: ${err}")
endif()
file(READ ${DATA}/prefs.txt.damaged keptPrefs)
if(NOT keptPrefs MATCHES "broken line")
  message(FATAL_ERROR "the damaged preferences were not kept: '${keptPrefs}'")
endif()
file(READ ${DATA}/prefs.txt prefs)
if(NOT prefs MATCHES "isAudioOn=0")
  message(FATAL_ERROR "the mute setting was lost: '${prefs}'")
endif()
