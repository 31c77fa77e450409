# One interface target carries the language standard, warnings and defines for every target.
add_library(tv_options INTERFACE)
target_compile_features(tv_options INTERFACE cxx_std_20)
target_compile_options(tv_options INTERFACE -Wall -Wextra -Wpedantic)
# No silent conversions between QString and 8-bit text: every literal says its encoding.
target_compile_definitions(tv_options INTERFACE
  QT_NO_CAST_FROM_ASCII
  QT_NO_CAST_TO_ASCII
  QT_NO_CAST_FROM_BYTEARRAY
  QT_NO_URL_CAST_FROM_STRING
  QT_NO_NARROWING_CONVERSIONS_IN_CONNECT
  QT_USE_QSTRINGBUILDER)
if(TV_WERROR)
  target_compile_options(tv_options INTERFACE -Werror)
endif()
if(TV_SANITIZE)
  target_compile_options(tv_options INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  target_link_options(tv_options INTERFACE -fsanitize=address,undefined)
endif()

# Sources of a layer are the .cpp files in its folder, so adding a unit needs no list edit.
function(tv_glob_sources out dir)
  file(GLOB _srcs CONFIGURE_DEPENDS "${dir}/*.cpp" "${dir}/*.h")
  set(${out} ${_srcs} PARENT_SCOPE)
endfunction()
