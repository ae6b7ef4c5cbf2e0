// A urlencoded form body as the server reads it.
#include "FormFields.h"
#include "FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FieldCollector fields;
    parseUrlEncoded(fuzzText(data, size), fields);
    return 0;
}
