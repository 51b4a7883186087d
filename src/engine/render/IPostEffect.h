#pragma once

namespace engine {

class DrawContext;
class RenderTexture;

// A full-screen pass of a camera: a component on the camera's object that implements it receives
// the camera's picture and draws what is shown instead. Enabled effects run in component order, each
// on the output of the one before.
class IPostEffect {
public:
    virtual ~IPostEffect() = default;
    // `source` holds the camera's picture at the viewport's size. Draw the result into `destination`,
    // whose clip rectangle is the camera's viewport on its target.
    virtual void OnRenderImage(const RenderTexture& source, DrawContext& destination) = 0;
};

}  // namespace engine
