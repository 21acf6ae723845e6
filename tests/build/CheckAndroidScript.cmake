# cmake -DSCRIPT=scripts/android.sh -P CheckAndroidScript.cmake
# Without an SDK or an NDK the script must fail and name both variables.
cmake_minimum_required(VERSION 3.25)
execute_process(
  COMMAND ${CMAKE_COMMAND} -E env --unset=ANDROID_HOME --unset=ANDROID_NDK_HOME bash ${SCRIPT} --no-install
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(rc EQUAL 0)
  message(FATAL_ERROR "android.sh succeeded with no SDK and no NDK:\n${out}")
endif()
foreach(name ANDROID_HOME ANDROID_NDK_HOME)
  if(NOT out MATCHES "${name} is not set")
    message(FATAL_ERROR "android.sh does not say that ${name} is missing:\n${out}")
  endif()
endforeach()
message("android.sh exits with ${rc} and says:\n${out}")
