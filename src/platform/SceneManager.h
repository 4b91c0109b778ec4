#pragma once
// The build's scene list and single-scene loading. A load requested during a frame
// happens at the end of that frame: every object not kept across loads is destroyed,
// then the new scene's objects are created.
namespace rollway::SceneManager {

int SceneCount();
int ActiveSceneIndex();
void LoadScene(int index);

}  // namespace rollway::SceneManager
