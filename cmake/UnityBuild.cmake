# Unity builds: each target's sources are compiled a batch at a time, so the headers they share
# (GoogleTest above all) are parsed once a batch rather than once a file; most of the test
# command's CPU went there. A file whose file-local names must stay apart from its neighbours'
# leaves the batches with
#     set_source_files_properties(File.cpp PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
# in its folder's CMakeLists.txt; -DVIALORA_UNITY_BUILD=OFF compiles every file alone, which shows
# a missing include that a batch hides.
if(VIALORA_UNITY_BUILD)
    set(CMAKE_UNITY_BUILD ON)
    set(CMAKE_UNITY_BUILD_BATCH_SIZE 8)
endif()
