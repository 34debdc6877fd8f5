# OpenCV's WeChat QR code decoder (libopencv-contrib-dev) as the imported
# target WeChatQRCode::WeChatQRCode: its static archive, which takes in none
# of the contrib modules' other shared libraries, over OpenCV's shared core,
# imgproc and dnn. Debian's packages for single OpenCV modules ship no CMake
# or pkg-config files (libopencv-dev has them, for every module at once), so
# each part is found by its file name.
find_path(WeChatQRCode_INCLUDE_DIR opencv2/wechat_qrcode.hpp PATH_SUFFIXES opencv4)
find_library(WeChatQRCode_LIBRARY NAMES libopencv_wechat_qrcode.a)
set(_wechat_qrcode_needs core imgproc dnn)
set(_wechat_qrcode_vars)
foreach(module IN LISTS _wechat_qrcode_needs)
  find_library(WeChatQRCode_${module}_LIBRARY NAMES opencv_${module})
  list(APPEND _wechat_qrcode_vars WeChatQRCode_${module}_LIBRARY)
endforeach()

include(FindPackageHandleStandardArgs)
find_package_handle_standard_args(WeChatQRCode
  REQUIRED_VARS WeChatQRCode_LIBRARY WeChatQRCode_INCLUDE_DIR ${_wechat_qrcode_vars})

if(WeChatQRCode_FOUND AND NOT TARGET WeChatQRCode::WeChatQRCode)
  set(_wechat_qrcode_links)
  foreach(module IN LISTS _wechat_qrcode_needs)
    add_library(WeChatQRCode::opencv_${module} UNKNOWN IMPORTED)
    set_target_properties(WeChatQRCode::opencv_${module} PROPERTIES
      IMPORTED_LOCATION "${WeChatQRCode_${module}_LIBRARY}")
    list(APPEND _wechat_qrcode_links WeChatQRCode::opencv_${module})
  endforeach()
  add_library(WeChatQRCode::WeChatQRCode STATIC IMPORTED)
  # Imported include folders are system ones: OpenCV's headers warn in C++20.
  set_target_properties(WeChatQRCode::WeChatQRCode PROPERTIES
    IMPORTED_LOCATION "${WeChatQRCode_LIBRARY}"
    INTERFACE_INCLUDE_DIRECTORIES "${WeChatQRCode_INCLUDE_DIR}"
    INTERFACE_LINK_LIBRARIES "${_wechat_qrcode_links}")
endif()
mark_as_advanced(WeChatQRCode_INCLUDE_DIR WeChatQRCode_LIBRARY)
