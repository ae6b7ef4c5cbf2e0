# Whole-build compiler switches: sanitizers and the signedness of char.
if(VIALORA_SANITIZE STREQUAL "address")
    add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
    add_link_options(-fsanitize=address,undefined)
elseif(VIALORA_SANITIZE STREQUAL "thread")
    add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
    add_link_options(-fsanitize=thread)
elseif(NOT VIALORA_SANITIZE STREQUAL "")
    message(FATAL_ERROR "Unknown VIALORA_SANITIZE value '${VIALORA_SANITIZE}'")
endif()
# Under a sanitizer the tests run several times faster at -O1 than at -O0 (the sanitizers' own
# advice), and line tables (-g1) are all their stack traces need; assertions stay on.
if(VIALORA_SANITIZE)
    add_compile_options(-O1 -g1)
endif()

# The fuzzers (tests/fuzz): every library instrumented for libFuzzer's coverage; clang only.
if(VIALORA_FUZZ)
    if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
        message(FATAL_ERROR "VIALORA_FUZZ needs clang: -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_C_COMPILER=clang")
    endif()
    add_compile_options(-fsanitize=fuzzer-no-link)
endif()

if(VIALORA_UNSIGNED_CHAR)
    add_compile_options(-funsigned-char)
endif()
