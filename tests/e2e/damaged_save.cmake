# The shipped game on a data directory whose save and preferences are
# damaged: it plays, keeps both damaged files beside, and keeps the mute
# setting of a preferences file written with Windows line endings.
#   cmake -DUPDRAFT=<binary> -DDATA=<dir> -P damaged_save.cmake
# A best score is written only when a run that scored ends: the bot plays
# its life to lose once it has scored 3.
file(REMOVE_RECURSE ${DATA})
file(MAKE_DIRECTORY ${DATA})
file(WRITE ${DATA}/PL_DATA.dat "not a save file")
file(WRITE ${DATA}/prefs.txt "isAudioOn=0\r\nbroken line\r\n")
execute_process(COMMAND ${UPDRAFT} --headless --bot --no-continue --bot-lose-at 3 --frames 6000 --seed 1
  --data-dir ${DATA}
  RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "the game failed (${result}): ${out}${err}")
endif()
if(NOT out MATCHES "\"highScore\":[1-9]")
  message(FATAL_ERROR "no new best score in the run: ${out}")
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
