# ccache as compiler launcher. base_dir makes the paths it hashes relative to the source tree and
# hash_dir off keeps the build folder out of the hash, so that a fresh clone in another folder
# (as CI makes) reuses what an earlier build compiled.
find_program(QUADREL_CCACHE ccache)
if(QUADREL_CCACHE)
  set(launcher ${CMAKE_COMMAND} -E env CCACHE_BASEDIR=${CMAKE_SOURCE_DIR} CCACHE_NOHASHDIR=1
               CCACHE_SLOPPINESS=pch_defines,time_macros ${QUADREL_CCACHE})
  set(CMAKE_C_COMPILER_LAUNCHER ${launcher})
  set(CMAKE_CXX_COMPILER_LAUNCHER ${launcher})
endif()
