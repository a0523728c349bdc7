// The characters: chunky, big-headed, big-handed figures about four heads tall, made of bevelled
// solids that each follow one bone.
#include "Characters.h"
#include "Shapes.h"

#include <glm/gtc/matrix_transform.hpp>

namespace characters {

// Each offset is relative to the parent joint, and the parent value is an index into this same
// list. Keep the order in step with the bone constants, and keep parents ahead of their children,
// because RestPositions reads a parent's finished position while walking the list once.
const std::vector<BoneDef>& Skeleton() {
    static const std::vector<BoneDef> bones = {
        {"Hips", -1, {0, 0.62f, 0}},
        {"Spine", Hips, {0, 0.16f, 0}},
        {"Chest", Spine, {0, 0.2f, 0}},
        {"Neck", Chest, {0, 0.24f, 0}},
        {"Head", Neck, {0, 0.06f, 0}},
        {"UpperArm.L", Chest, {-0.27f, 0.16f, 0}},
        {"LowerArm.L", UpperArmL, {0, -0.24f, 0}},
        {"Hand.L", LowerArmL, {0, -0.22f, 0}},
        {"UpperArm.R", Chest, {0.27f, 0.16f, 0}},
        {"LowerArm.R", UpperArmR, {0, -0.24f, 0}},
        {"Hand.R", LowerArmR, {0, -0.22f, 0}},
        {"UpperLeg.L", Hips, {-0.13f, -0.04f, 0}},
        {"LowerLeg.L", UpperLegL, {0, -0.27f, 0}},
        {"Foot.L", LowerLegL, {0, -0.24f, 0}},
        {"UpperLeg.R", Hips, {0.13f, -0.04f, 0}},
        {"LowerLeg.R", UpperLegR, {0, -0.27f, 0}},
        {"Foot.R", LowerLegR, {0, -0.24f, 0}},
    };
    return bones;
}

std::vector<vec3> RestPositions() {
    std::vector<vec3> p;
    for (const BoneDef& b : Skeleton()) p.push_back(b.parent < 0 ? b.offset : p[static_cast<std::size_t>(b.parent)] + b.offset);
    return p;
}

// Appends a root node and then the bones in one unbroken run, so bone i is node first + i. Callers
// rely on that sum to find joints. In an empty model the root is node 0, Hips is 1 and Spine is 2.
int AddSkeleton(Model& model, const std::string& rootName, vec3 rootScale) {
    const int root = static_cast<int>(model.nodes.size());
    Node r;
    r.name = rootName;
    r.scale = rootScale;
    model.nodes.push_back(r);
    model.roots.push_back(root);
    const int first = root + 1;
    for (const BoneDef& b : Skeleton()) {
        Node n;
        n.name = b.name;
        n.translation = b.offset;
        model.nodes.push_back(n);
    }
    // Children are stored as node indices, so the list position of a parent has to be shifted by
    // first. A bone with no parent hangs from the root, which is how the root's scale reaches the
    // whole skeleton.
    for (int i = 0; i < BoneCount; ++i) {
        int parent = Skeleton()[static_cast<std::size_t>(i)].parent;
        model.nodes[static_cast<std::size_t>(parent < 0 ? root : first + parent)].children.push_back(first + i);
    }
    return first;
}

std::vector<std::string> CharacterNames() { return {"Player", "Brute", "Rogue", "Heavy"}; }

namespace {

// Filled by position in the mesh functions below, so reordering these fields silently recolours
// the figures.
struct Palette {
    vec4 body, trim, skin, dark, metal, accent;
};

// Places solids relative to a bone's rest position and tags them with that bone's index. It holds
// a reference to the mesh, which must outlive it, and `mesh` must stay the first field for
// `Builder b{m}` to work.
struct Builder {
    MeshData& mesh;
    std::vector<vec3> rest = RestPositions();
    glm::mat4 At(int bone, vec3 offset, vec3 eulerDeg = vec3(0)) const {
        glm::mat4 m = glm::translate(glm::mat4(1), rest[static_cast<std::size_t>(bone)] + offset);
        // The rotation is multiplied in after the translation, so a piece turns about its own
        // centre and its offset stays along the model's axes.
        if (eulerDeg != vec3(0)) m *= glm::mat4_cast(glm::quat(glm::radians(eulerDeg)));
        return m;
    }
    void Box(int bone, vec3 offset, vec3 half, float round, vec4 color, vec3 euler = vec3(0), int seg = 3) {
        RoundBox(mesh, {At(bone, offset, euler), color, bone}, half, round, seg);
    }
    void Sphere(int bone, vec3 offset, vec3 radii, vec4 color, int seg = 3) { Ball(mesh, {At(bone, offset), color, bone}, radii, seg); }
    void Tube(int bone, vec3 offset, float length, float r0, float r1, vec4 color, vec3 euler = vec3(0), int sides = 8) {
        Cylinder(mesh, {At(bone, offset, euler), color, bone}, length, r0, r1, sides);
    }
};

// The shared figure, shaped by a few proportions: `girth` widens the torso and limbs, `limb` thins or
// thickens arms and legs.
struct Shape {
    // Plain multipliers, where 1 gives the Player's build. They are filled by position as girth,
    // limb, head, hand.
    float girth = 1, limb = 1, head = 1, hand = 1;
};

// Girth and limb change widths and depths but not limb lengths, since the joints are the same for
// every character. Side 0 is left, at negative x, and +z is the front.
void Figure(Builder& b, const Palette& c, const Shape& s) {
    const float g = s.girth, l = s.limb;
    // Legs: short and sturdy, with boots.
    for (int side = 0; side < 2; ++side) {
        int up = side ? UpperLegR : UpperLegL, lo = side ? LowerLegR : LowerLegL, ft = side ? FootR : FootL;
        // Limb widths take both factors, so Brute's legs are 1.25 * 1.35 = 1.69 times the
        // Player's. The box runs from 0.01 above the hip joint to 0.27 below it, exactly where the
        // knee sits.
        b.Box(up, {0, -0.13f, 0}, vec3(0.085f * l * g, 0.14f, 0.09f * l * g), 0.05f * l, c.dark);
        b.Box(lo, {0, -0.12f, 0}, vec3(0.075f * l * g, 0.13f, 0.08f * l * g), 0.045f * l, c.body);
        // The sole lies 0.02 + 0.055 = 0.075 below an ankle at 0.07, so it ends at about ground
        // level, y = -0.005. Moving the leg joints means rechecking this.
        b.Box(ft, {0, -0.02f, 0.05f}, vec3(0.085f * l * g, 0.055f, 0.14f), 0.045f, c.dark);
    }
    // Torso: pelvis, belly and chest, slightly tapered.
    b.Box(Hips, {0, -0.01f, 0}, vec3(0.2f * g, 0.09f, 0.14f * g), 0.07f, c.dark);
    b.Box(Spine, {0, 0.08f, 0}, vec3(0.2f * g, 0.12f, 0.15f * g), 0.08f, c.body);
    // Spans y 0.94 to 1.24 at rest, so it overlaps the belly, which ends at 0.98, and leaves no
    // slit between them.
    b.Box(Chest, {0, 0.11f, 0}, vec3(0.25f * g, 0.15f, 0.17f * g), 0.09f, c.body);
    // Arms: rounded shoulders, then big mitten hands.
    for (int side = 0; side < 2; ++side) {
        const float sx = side ? 1.f : -1.f;
        int up = side ? UpperArmR : UpperArmL, lo = side ? LowerArmR : LowerArmL, hd = side ? HandR : HandL;
        b.Sphere(up, {0.0f * sx, 0.0f, 0}, vec3(0.1f * l * g), c.body);
        b.Box(up, {0, -0.12f, 0}, vec3(0.07f * l * g, 0.12f, 0.07f * l * g), 0.05f * l, c.body);
        // Rounding follows limb but not girth, so the slimmest figure has the least room: Rogue's
        // half-width is 0.065 * 0.8 * 0.78 = 0.041 against a rounding of 0.036.
        b.Box(lo, {0, -0.11f, 0}, vec3(0.065f * l * g, 0.11f, 0.065f * l * g), 0.045f * l, c.skin);
        b.Sphere(hd, {0, -0.06f, 0.01f}, vec3(0.105f, 0.11f, 0.1f) * s.hand, c.skin);
        // The minus sign puts the thumb on the side facing the body, and scaling its x offset
        // keeps it at the edge of larger or smaller hands.
        b.Sphere(hd, {-0.07f * sx * s.hand, -0.02f, 0.05f}, vec3(0.04f) * s.hand, c.skin, 2);  // thumb
    }
    // Head: big, with simple eyes and a neck.
    const float h = s.head;
    b.Tube(Neck, {0, -0.02f, 0}, 0.1f, 0.075f, 0.07f, c.skin);
    // The centre height equals the half height, so the head rests on its joint at any scale. At
    // scale 1 it tops out at 1.28 + 0.42 = 1.70.
    b.Box(Head, {0, 0.21f * h, 0.01f}, vec3(0.22f, 0.21f, 0.2f) * h, 0.12f * h, c.skin, vec3(0), 4);
    for (int side = 0; side < 2; ++side) {
        const float sx = side ? 1.f : -1.f;
        // Features multiply their offsets and sizes by the head scale to stay on the face. At
        // scale 1 the eye reaches z = 0.23, past the face at 0.21, and the white glint reaches
        // 0.239, past the eye.
        b.Sphere(Head, vec3(0.09f * sx, 0.23f, 0.2f) * h, vec3(0.048f, 0.066f, 0.03f) * h, Hex(0x1e2a3a), 2);
        b.Sphere(Head, vec3(0.103f * sx, 0.258f, 0.222f) * h, vec3(0.017f) * h, Hex(0xffffff), 1);
        b.Box(Head, vec3(0.09f * sx, 0.325f, 0.205f) * h, vec3(0.05f, 0.012f, 0.012f) * h, 0.008f * h, Hex(0x4a3020));  // brow
    }
    b.Box(Head, vec3(0, 0.13f, 0.205f) * h, vec3(0.035f, 0.012f, 0.012f) * h, 0.008f * h, Hex(0x8a3b3b));  // mouth
    b.Sphere(Head, vec3(0.15f, 0.16f, 0.19f) * h, vec3(0.03f, 0.02f, 0.01f) * h, Hex(0xff9a8a), 1);   // cheeks
    b.Sphere(Head, vec3(-0.15f, 0.16f, 0.19f) * h, vec3(0.03f, 0.02f, 0.01f) * h, Hex(0xff9a8a), 1);
}

MeshData PlayerMesh() {
    MeshData m{"Body", {}, {}, true};
    Builder b{m};
    Palette c{Hex(0x2f80ed), Hex(0x56ccf2), Hex(0xf5b88a), Hex(0x1f4f9e), Hex(0xdfe8f2), Hex(0xffc93c)};
    // The pieces added after this call use plain numbers, not the Shape factors, so a change of
    // proportions here or in the other characters means refitting them by hand.
    Figure(b, c, {1.f, 1.f, 1.f, 1.f});
    // Light armour: a cyan chest plate, shoulder pads, a belt with a gold buckle, bracers and a cap.
    b.Box(Chest, {0, 0.12f, 0.1f}, vec3(0.2f, 0.12f, 0.08f), 0.06f, c.trim);
    // Half-sizes of 0.215 and 0.16 stand just outside the belly's 0.2 and 0.15, and the buckle
    // reaches 0.17 to show in front of the belt.
    b.Box(Spine, {0, -0.04f, 0}, vec3(0.215f, 0.04f, 0.16f), 0.03f, Hex(0x6b3e1f));
    b.Box(Spine, {0, -0.04f, 0.15f}, vec3(0.05f, 0.04f, 0.02f), 0.015f, c.accent);
    for (int side = 0; side < 2; ++side) {
        const float sx = side ? 1.f : -1.f;
        // The tilt changes sign with the side, so the pads mirror each other and both slope down
        // and outwards.
        b.Box(side ? UpperArmR : UpperArmL, {0.02f * sx, 0.03f, 0}, vec3(0.12f, 0.07f, 0.12f), 0.06f, c.trim, vec3(0, 0, -15.f * sx));
        b.Box(side ? LowerArmR : LowerArmL, {0, -0.15f, 0}, vec3(0.075f, 0.05f, 0.075f), 0.035f, c.trim);
        b.Box(side ? LowerLegR : LowerLegL, {0, -0.05f, 0.02f}, vec3(0.085f, 0.07f, 0.075f), 0.04f, c.trim);
    }
    // Cap: cyan, with a blue crest running front to back.
    b.Box(Head, {0, 0.36f, -0.01f}, vec3(0.235f, 0.1f, 0.215f), 0.09f, c.trim, vec3(0), 4);
    // The crest starts at 0.42 while the cap ends at 0.46, so its base is sunk into the cap.
    b.Box(Head, {0, 0.47f, -0.02f}, vec3(0.035f, 0.05f, 0.17f), 0.03f, c.body);
    return m;
}

MeshData BruteMesh() {
    MeshData m{"Body", {}, {}, true};
    Builder b{m};
    Palette c{Hex(0xeb5757), Hex(0x9b2c2c), Hex(0xf08a7a), Hex(0x5a2626), Hex(0x8d8f99), Hex(0xffd54f)};
    Figure(b, c, {1.35f, 1.25f, 0.95f, 1.3f});
    // A heavy belly, a spiked collar and two horns.
    b.Box(Spine, {0, 0.06f, 0.1f}, vec3(0.23f, 0.13f, 0.09f), 0.08f, c.skin);
    b.Box(Chest, {0, 0.27f, 0}, vec3(0.28f, 0.05f, 0.2f), 0.04f, c.dark);
    for (int side = 0; side < 2; ++side) {
        const float sx = side ? 1.f : -1.f;
        b.Tube(Head, vec3(0.17f * sx, 0.33f, 0.02f), 0.16f, 0.045f, 0.008f, Hex(0xfff1d6), vec3(0, 0, -35.f * sx), 6);
        b.Tube(side ? UpperArmR : UpperArmL, {0.03f * sx, 0.07f, 0}, 0.09f, 0.05f, 0.005f, c.metal, vec3(0, 0, -20.f * sx), 5);
    }
    // Spans y 0.255 to 0.305 and reaches z = 0.22, so it hides the tops of the eyes, which end at
    // 0.281, and gives a scowl.
    b.Box(Head, {0, 0.28f, 0.2f}, vec3(0.16f, 0.025f, 0.02f), 0.012f, Hex(0x5a2626));  // the brow
    return m;
}

MeshData RogueMesh() {
    MeshData m{"Body", {}, {}, true};
    Builder b{m};
    Palette c{Hex(0x9b51e0), Hex(0x5b2a8c), Hex(0xc9a7e8), Hex(0x3a1d5c), Hex(0xbfc6d4), Hex(0x56ccf2)};
    Figure(b, c, {0.78f, 0.8f, 0.95f, 0.9f});
    // A pointed hood, a scarf over the mouth and a sash.
    b.Box(Head, {0, 0.29f, -0.07f}, vec3(0.245f, 0.2f, 0.2f), 0.11f, c.trim, vec3(0), 4);
    b.Tube(Head, {0, 0.42f, -0.1f}, 0.18f, 0.1f, 0.01f, c.trim, vec3(-35.f, 0, 0), 6);
    // Covers y 0.04 to 0.16 and reaches z = 0.22, enough to hide the mouth that Figure drew at
    // about y = 0.12.
    b.Box(Head, {0, 0.1f, 0.14f}, vec3(0.2f, 0.06f, 0.08f), 0.04f, c.dark);
    b.Box(Spine, {0, 0.05f, 0}, vec3(0.17f, 0.03f, 0.13f), 0.02f, c.accent, vec3(0, 0, 12.f));
    return m;
}

MeshData HeavyMesh() {
    MeshData m{"Body", {}, {}, true};
    Builder b{m};
    Palette c{Hex(0x27ae60), Hex(0x1b7a43), Hex(0xa8d8a0), Hex(0x1d5e37), Hex(0xa0a8b8), Hex(0xffc93c)};
    Figure(b, c, {1.2f, 1.15f, 1.f, 1.15f});
    // A round iron helmet with a nose guard, a breastplate and big pauldrons.
    b.Box(Head, {0, 0.3f, 0}, vec3(0.25f, 0.16f, 0.23f), 0.13f, c.metal, vec3(0), 4);
    b.Box(Head, {0, 0.17f, 0.215f}, vec3(0.025f, 0.07f, 0.02f), 0.012f, c.metal);
    b.Box(Head, {0, 0.44f, 0}, vec3(0.04f, 0.04f, 0.2f), 0.03f, Hex(0xffc93c));
    b.Box(Chest, {0, 0.1f, 0.08f}, vec3(0.29f, 0.15f, 0.12f), 0.07f, c.metal);
    for (int side = 0; side < 2; ++side) {
        const float sx = side ? 1.f : -1.f;
        // The half-width of 0.15 clears the shoulder ball, whose radius here is 0.1 * 1.15 * 1.2 =
        // 0.138.
        b.Box(side ? UpperArmR : UpperArmL, {0.03f * sx, 0.04f, 0}, vec3(0.15f, 0.09f, 0.15f), 0.08f, c.metal, vec3(0, 0, -12.f * sx));
    }
    return m;
}

}  // namespace

// Assembles skeleton, mesh, skin and weapon sockets into one model. A name that matches none of
// the comparisons yields the Player's mesh at scale 1, not an error.
Model BuildCharacter(const std::string& name) {
    Model model;
    const vec3 scale = name == "Brute" ? vec3(1.3f) : name == "Heavy" ? vec3(1.12f) : name == "Rogue" ? vec3(0.96f, 1.02f, 0.96f) : vec3(1);
    const int first = AddSkeleton(model, "Armature", scale);
    MeshData mesh = name == "Brute" ? BruteMesh() : name == "Rogue" ? RogueMesh() : name == "Heavy" ? HeavyMesh() : PlayerMesh();
    model.meshes.push_back(std::move(mesh));
    Skin skin;
    const auto rest = RestPositions();
    for (int i = 0; i < BoneCount; ++i) {
        // Joints go in bone order, so the bone index given to each solid is also its index in this
        // list. The inverse binds must keep the same order.
        skin.joints.push_back(first + i);
        // Bind poses in the mesh's (unscaled) space, so the armature's scale scales the skin too.
        skin.inverseBind.push_back(glm::inverse(glm::translate(glm::mat4(1), rest[static_cast<std::size_t>(i)])));
    }
    skin.skeleton = first;
    // Where weapons go: a point in each fist.
    for (int side = 0; side < 2; ++side) {
        Node socket;
        socket.name = side ? "Weapon.R" : "Weapon.L";
        socket.translation = vec3(0, -0.07f, 0.02f);
        model.nodes.push_back(socket);
        // Sockets come after the bones so that first + i still holds. As children of the hands
        // they follow every pose, but they are not joints of the skin.
        model.nodes[static_cast<std::size_t>(first + (side ? HandR : HandL))].children.push_back(static_cast<int>(model.nodes.size() - 1));
    }
    model.skins.push_back(skin);
    Node body;
    body.name = "Body";
    body.mesh = 0;
    body.skin = 0;
    model.nodes.push_back(body);
    // The body is a second root beside the armature, not under it. With 17 bones the armature is
    // node 0, the bones 1 to 17, the sockets 18 and 19, and the body 20.
    model.roots.push_back(static_cast<int>(model.nodes.size() - 1));
    model.shadowColor = vec3(0.52f, 0.48f, 0.8f);
    return model;
}

}  // namespace characters
