# Every third-party library the project links, found once for all folders.
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(Iconv REQUIRED)
set(OpenGL_GL_PREFERENCE GLVND)
find_package(OpenGL REQUIRED COMPONENTS OpenGL EGL)
pkg_check_modules(GLU REQUIRED IMPORTED_TARGET glu)
find_package(Qt6 REQUIRED COMPONENTS Core Gui Widgets PrintSupport Multimedia)
find_package(CURL REQUIRED)
find_package(OpenSSL REQUIRED COMPONENTS Crypto)
if(KOBU_BUILD_TESTS)
  find_package(GTest REQUIRED)
endif()
if(KOBU_BUILD_BENCH)
  find_package(benchmark REQUIRED)
endif()

# BLAKE3's C implementation, from the sources Debian ships with its Rust
# crate (librust-blake3-dev); no package of Debian 12 builds it as a C
# library. Built as its own authors build it: the x86-64 assembly where the
# processor is one, chosen at run time by what it supports.
file(GLOB KOBU_BLAKE3_FOLDERS LIST_DIRECTORIES true /usr/share/cargo/registry/blake3-*/c)
list(SORT KOBU_BLAKE3_FOLDERS COMPARE NATURAL ORDER DESCENDING)
find_path(KOBU_BLAKE3_DIR blake3.h PATHS ${KOBU_BLAKE3_FOLDERS} NO_DEFAULT_PATH REQUIRED)
set(KOBU_BLAKE3_SOURCES ${KOBU_BLAKE3_DIR}/blake3.c ${KOBU_BLAKE3_DIR}/blake3_dispatch.c
    ${KOBU_BLAKE3_DIR}/blake3_portable.c)
string(REGEX MATCH "^(x86_64|AMD64|amd64)$" KOBU_BLAKE3_X86_64 "${CMAKE_SYSTEM_PROCESSOR}")
if(KOBU_BLAKE3_X86_64)
  enable_language(ASM)
  foreach(set IN ITEMS sse2 sse41 avx2 avx512)
    list(APPEND KOBU_BLAKE3_SOURCES ${KOBU_BLAKE3_DIR}/blake3_${set}_x86-64_unix.S)
  endforeach()
endif()
add_library(kobu_blake3 STATIC ${KOBU_BLAKE3_SOURCES})
if(NOT KOBU_BLAKE3_X86_64)
  target_compile_definitions(kobu_blake3 PRIVATE BLAKE3_NO_SSE2 BLAKE3_NO_SSE41 BLAKE3_NO_AVX2 BLAKE3_NO_AVX512)
endif()
target_include_directories(kobu_blake3 SYSTEM INTERFACE ${KOBU_BLAKE3_DIR})
