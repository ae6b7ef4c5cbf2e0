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

if(VIALORA_UNSIGNED_CHAR)
    add_compile_options(-funsigned-char)
endif()
