// The render module, in one include.
//
//   Components: Camera (perspective/orthographic, depth, clear, culling mask, viewport rect, base and
//   overlay render types with a camera stack, target texture, the screen/viewport/world conversions and
//   a settable worldToCameraMatrix), Light (directional), MeshFilter, MeshRenderer (shared materials;
//   material() copies on first read), ParticleSystem (CPU particles drawn as camera-facing quads).
//   Assets: Mesh (with the primitives), Material (properties by Shader::PropertyToID), Shader (built-in
//   "Toon", "Unlit", "UnlitTransparent", "TileFace", "TileDepth", "Particles", "ParticlesAdditive"),
//   Texture2D (PNG through stb_image), RenderTexture, Bitmap (PNG files, picture comparison).
//   Drawing: RenderPipeline (the engine service that renders every frame), RenderDevice (GLES3Device,
//   NullDevice), RenderModule (windowed, offscreen and headless starts; screenshots).
//
// Files: Texture2D, Material, Mesh and RenderTexture are assets (PNG pictures by path without the
//   extension, {"$type": "Material", ...} files, "builtin:Cube" and the other primitives), and Camera, Light,
//   MeshFilter, MeshRenderer and ParticleSystem are registered components whose asset fields are paths;
//   each header shows its file form.
//
// Conventions: triangles are clockwise seen from their front; screen and viewport points have their
// origin bottom left; texture rows are kept bottom row first, so v = 1 is the top of a picture.
#pragma once

#include "engine/render/Bitmap.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderModule.h"
#include "engine/render/RenderPipeline.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture2D.h"
