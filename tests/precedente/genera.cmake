# Copied as tests/precedente/CMakeLists.txt into a checkout of the previous release by
# scripts/cartella_precedente.sh: the generator built against that release's own engine and test helpers.
add_executable(genera_precedente genera.cpp)
target_link_libraries(genera_precedente PRIVATE vat shell companies postings maintenance accounts test_support
                                                GTest::gtest_main)
