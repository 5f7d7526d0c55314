# One area = an engine library (no Qt) plus, when src/<area>/forms has sources, a forms library.
function(brixo_area AREA)
  cmake_parse_arguments(A "" "" "DEPENDS;LIBS;FORMS_DEPENDS" ${ARGN})
  file(GLOB engine_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  add_library(${AREA} STATIC ${engine_sources})
  target_include_directories(${AREA} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${AREA} PUBLIC ${A_DEPENDS} ${A_LIBS})
  file(GLOB form_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/forms/*.cpp
       ${CMAKE_CURRENT_SOURCE_DIR}/forms/*.h)
  if(form_sources)
    add_library(${AREA}_forms STATIC ${form_sources})
    set_target_properties(${AREA}_forms PROPERTIES AUTOMOC ON)
    target_link_libraries(${AREA}_forms PUBLIC ${AREA} ${A_FORMS_DEPENDS} Qt6::Widgets Qt6::PrintSupport)
  endif()
endfunction()

# tests/<area>/*.cpp -> <area>_tests (engine); tests/<area>/forms/*.cpp -> <area>_forms_tests (offscreen Qt).
function(brixo_tests AREA)
  cmake_parse_arguments(T "" "" "LIBS;FORMS_LIBS" ${ARGN})
  file(GLOB engine_tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(engine_tests)
    add_executable(${AREA}_tests ${engine_tests})
    target_link_libraries(${AREA}_tests PRIVATE ${AREA} test_support ${T_LIBS} GTest::gtest_main GTest::gmock)
    gtest_discover_tests(${AREA}_tests DISCOVERY_MODE PRE_TEST
                         PROPERTIES ENVIRONMENT "BRIXO_TEST_BIN=${CMAKE_BINARY_DIR}/tests")
  endif()
  file(GLOB form_tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/forms/*.cpp)
  if(form_tests)
    add_executable(${AREA}_forms_tests ${form_tests})
    set_target_properties(${AREA}_forms_tests PROPERTIES AUTOMOC ON)
    target_link_libraries(${AREA}_forms_tests PRIVATE ${AREA}_forms test_support_forms ${T_FORMS_LIBS}
                          Qt6::Test GTest::gtest GTest::gmock)
    gtest_discover_tests(${AREA}_forms_tests DISCOVERY_MODE PRE_TEST
                         PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
  endif()
endfunction()
