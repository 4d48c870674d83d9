# What the programs carry when they are installed.
include(GNUInstallDirs)

# The programs report the version the package carries.
foreach(program KestrixFPD Kestrix2010Z3)
  target_compile_definitions(${program} PRIVATE KESTRIX_VERSION="${PROJECT_VERSION}")
endforeach()

