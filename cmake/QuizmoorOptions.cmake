# One interface target carries the language level, warnings and Qt defines
# for every target of the project.
add_library(quizmoor-options INTERFACE)
target_compile_features(quizmoor-options INTERFACE cxx_std_20)
target_compile_options(quizmoor-options INTERFACE
    -Wall -Wextra -Wpedantic -Wold-style-cast -Wnon-virtual-dtor -Woverloaded-virtual)
target_compile_definitions(quizmoor-options INTERFACE
    QT_NO_CAST_FROM_ASCII
    QT_NO_CAST_TO_ASCII
    QT_NO_NARROWING_CONVERSIONS_IN_CONNECT
    QT_USE_QSTRINGBUILDER)
if(QUIZMOOR_WERROR)
    target_compile_options(quizmoor-options INTERFACE -Werror)
endif()
if(QUIZMOOR_SANITIZE)
    target_compile_options(quizmoor-options INTERFACE
        -fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
    target_link_options(quizmoor-options INTERFACE -fsanitize=address,undefined)
endif()
