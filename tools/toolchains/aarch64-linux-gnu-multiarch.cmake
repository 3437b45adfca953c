# Cross-building the Qt front end for 64-bit ARM Linux against Debian's arm64 packages installed
# beside the native ones (multiarch: qt6-base-dev:arm64 and the rest), with the host's Qt tools
# (moc, uic, rcc).
include(${CMAKE_CURRENT_LIST_DIR}/aarch64-linux-gnu.cmake)
list(APPEND CMAKE_FIND_ROOT_PATH /)
set(CMAKE_LIBRARY_ARCHITECTURE aarch64-linux-gnu)
set(QT_HOST_PATH /usr)
set(QT_HOST_PATH_CMAKE_DIR /usr/lib/x86_64-linux-gnu/cmake)
set(ENV{PKG_CONFIG_LIBDIR} /usr/lib/aarch64-linux-gnu/pkgconfig:/usr/share/pkgconfig)
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-aarch64-static -L /)
