# Compiles the Java side of the bridge test and runs it against the JNI library in a fresh directory.
file(REMOVE_RECURSE ${OUT})
file(MAKE_DIRECTORY ${OUT}/classes ${OUT}/writable)
execute_process(COMMAND ${JAVAC} -d ${OUT}/classes ${SRC}/BridgeTest.java ${SRC}/BridgeProbe.java
                        ${SRC}/com/quovana/utils/JNIManager.java ${SRC}/com/quovana/plugins/MoreManager.java
                RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
    message(FATAL_ERROR "javac failed")
endif()
set(sanitizer_env "")
if(PRELOAD)
    set(sanitizer_env LD_PRELOAD=${PRELOAD}
        ASAN_OPTIONS=detect_leaks=0:handle_segv=0:allow_user_segv_handler=1:use_sigaltstack=0)
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E env ${sanitizer_env} BRINDLEWICK_WRITABLE=${OUT}/writable
                        BRINDLEWICK_RESOURCES=${RES}
                        ${JAVA} -Xcheck:jni -cp ${OUT}/classes BridgeTest ${LIB} ${PROBE}
                RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
    message(FATAL_ERROR "the JVM bridge test failed")
endif()
