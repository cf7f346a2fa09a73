# The player program: plays a castle through the game's own rules, from a plan of errands
# (reach an item, use it, fight, leave), for the castle maker's proof and for the tests that
# play whole games. Listed here for both builds that compile it: the main one and the
# sanitizer one (tests/sanitize/).
file(GLOB DRAVNOR_PLAYER_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/*.cpp)
# Its headers are included as "player/NAME.h".
get_filename_component(DRAVNOR_PLAYER_INCLUDE_DIR ${CMAKE_CURRENT_LIST_DIR}/.. ABSOLUTE)
