# Every target of the fuzz configuration is instrumented for libFuzzer and the sanitizers; only the
# fuzz targets link libFuzzer's main.
add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined
                    -fno-omit-frame-pointer)
add_link_options(-fsanitize=address,undefined)
