#pragma once
// The town's street furniture and ground pictures.
//
// Meshes: "tree_0" .. "tree_2" (a trunk and a leafy crown; 0 round, 1 tall, 2 a cone of a pine),
// "street_lamp" (pole, arm and lamp head, 5 m), "rooftop_vantage" (a flat 8 x 8 m roof slab with a
// parapet, a vent and an air-conditioning box, top of the slab at y = 0).
// Pictures (tile them with a MeshRenderer's textureScale on the "plane" mesh): "road_asphalt" (grey
// grain with a dashed centre line along v), "road_crossing" (zebra stripes across u),
// "sidewalk_tiles" (paving slabs), "roof_gravel".
namespace game {

void RegisterTownMeshes();
void RegisterTownPictures();

} // namespace game
