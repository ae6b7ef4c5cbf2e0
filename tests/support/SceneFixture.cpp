/*
 * Swaps the director's window sides, so 540x960 becomes 960x540 and back.
 */
#include "SceneFixture.h"

#include "engine/Director.h"

void SceneFixture::rotate() {
    Director& director = Director::instance();
    const Size window = director.getWinSize();
    director.setWinSize({window.height, window.width});
}
