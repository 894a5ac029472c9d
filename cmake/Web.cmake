# The browser build: the game and engine layer as they are, the web front end, the site.
add_custom_target(digbridge_web ALL DEPENDS dig_game)
