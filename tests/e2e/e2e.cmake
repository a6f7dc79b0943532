# The end-to-end test drives the real desktop program on a virtual display; it needs the program,
# and skips (exit 77) where Xvfb, xdotool or xclip is missing.
if(TARGET tessel)
    add_test(NAME e2e_plant COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/plant_e2e.sh $<TARGET_FILE:tessel>
                                    $<TARGET_FILE:tessel-cli> $<TARGET_FILE:tessel_standin>)
    set_tests_properties(e2e_plant PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 240)
endif()
