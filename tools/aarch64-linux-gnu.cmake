# Cross build for 64-bit ARM with Debian's multiarch packages (tools/cross-arm64.sh
# installs them): the arm64 compiler, headers and libraries, Qt's arm64
# libraries, and Qt's code generators (moc, uic, rcc) of this machine.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)
set(CMAKE_LIBRARY_ARCHITECTURE aarch64-linux-gnu)
# ctest runs the arm64 tests through qemu, with the arm64 loader and libraries
# of this machine's multiarch folders.
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-aarch64;-L;/)
# The packages' config files: the arm64 ones, never this machine's.
set(CMAKE_FIND_ROOT_PATH /usr/lib/aarch64-linux-gnu /usr)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(ENV{PKG_CONFIG_LIBDIR} /usr/lib/aarch64-linux-gnu/pkgconfig:/usr/share/pkgconfig)
set(QT_HOST_PATH /usr)
set(QT_HOST_PATH_CMAKE_DIR /usr/lib/x86_64-linux-gnu/cmake)
# The package's architecture, as dpkg names it.
set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE arm64)
