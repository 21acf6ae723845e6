// Getaway cars on the street: driving, the pickup, boarding, the getaway, halting and destruction.
#include "ActorsFixture.h"
#include "game/actors/RotateObj.h"

using actorstest::Street;
using game::CarScript;
using game::PedistrinSystem;
using Type = game::PedistrinSystem::PersonType;

namespace {

/// A car with a pickup at route index 1 (x 40) and its target walking the sidewalk nearby; his
/// meeting point (route point 0) is beside the car's stop.
struct Pickup {
    CarScript* car;
    PedistrinSystem* person;
    engine::Handle<engine::GameObject> personObject;

    explicit Pickup(Street& s, std::vector<float> carRoute = {20, 40, 60, 75}) {
        car = s.Car(5, std::move(carRoute));
        car->StopSpecficPoint = true;
        car->SpecficStopNumber = 1;
        person = s.Person({48, 0.05f, 2}, {41, 55}, Type::Target);
        person->StopOnSpecficNumber = -1;
        person->Idle = true;
        personObject = &person->gameObject();
        car->Target = personObject;
        car->KeyObject = person;
    }
};

} // namespace

TEST(CarScript, WithoutAPickupItFailsAsItSetsOffForItsLastPoint) {
    Street s;
    CarScript* car = s.Car(5, {20, 40, 60});
    s.Seconds(3);
    EXPECT_EQ(car->currentpos, 1);
    EXPECT_EQ(s.Reason(), "");
    s.Seconds(4);
    EXPECT_EQ(car->currentpos, 2);
    EXPECT_EQ(s.Reason(), "You have Missed the Target he is long gone");
    EXPECT_EQ(s.level->SpecificNumber, game::LevelManager::kFailed);
    EXPECT_TRUE(car->m_agent->isStopped);
    const float x = Street::X(*car);
    s.Seconds(3);
    EXPECT_NEAR(Street::X(*car), x, 0.5) << "the agent stays stopped short of the last point";
    EXPECT_LT(Street::X(*car), 59);
}

TEST(CarScript, StopsCallsWaitsBoardsAndDrivesOff) {
    Street s;
    Pickup p(s);
    for (int f = 0; f < 60 * 10 && !p.car->Died; ++f)
        s.Frames(1);
    // At the pickup point: stopped, waiting, the person called over on foot.
    ASSERT_TRUE(p.car->Died);
    EXPECT_TRUE(p.car->m_agent->isStopped);
    EXPECT_NEAR(Street::X(*p.car), 40, 1.5);
    EXPECT_TRUE(p.person->OutSources);
    EXPECT_TRUE(p.person->Walk);
    EXPECT_FALSE(p.person->Idle);
    EXPECT_EQ(p.person->TargetCalled.Get(), p.car);
    s.Frames(3);
    EXPECT_EQ(Street::State(*p.person), "Walk");
    // He walks the 7 m over; the car takes him and drives on.
    for (int f = 0; f < 60 * 10 && p.personObject; ++f)
        s.Frames(1);
    EXPECT_FALSE(p.personObject) << "boarded: the person is removed";
    EXPECT_FALSE(p.car->Died);
    EXPECT_FALSE(p.car->m_agent->isStopped);
    EXPECT_EQ(p.car->currentpos, 2);
    EXPECT_EQ(s.Reason(), "");
    // Then it heads for the end of its route: got away.
    s.Seconds(6);
    EXPECT_EQ(p.car->currentpos, 3);
    EXPECT_EQ(s.Reason(), "You have Missed the Target he is long gone");
}

TEST(CarScript, DestructionMeansWhatTheKeyPersonsStateSays) {
    struct Case {
        const char* name;
        double seconds;     // how long it drives before it is destroyed
        bool killPerson;    // the key person is shot on foot first
        int kills;          // kills reported in all
        const char* reason; // failure text, "" for none
    };
    const std::vector<Case> cases = {
        {"while he walks over to it", 4.5, false, 0, "You hit the Target before sitting in the car"},
        {"after he boarded", 9, false, 1, ""},
        {"after he was killed on foot", 4.5, true, 2, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Street s;
        Pickup p(s);
        s.Seconds(c.seconds);
        if (c.killPerson) {
            p.person->Died = true;
            s.Frames(2);
        }
        const bool boarded = !p.personObject;
        EXPECT_EQ(boarded, c.seconds > 8);
        p.car->CarDestroy();
        EXPECT_TRUE(p.car->m_agent->isStopped);
        EXPECT_EQ(s.level->totalKilled, c.kills);
        EXPECT_EQ(s.Reason(), c.reason);
    }
}

TEST(CarScript, AKilledKeyPersonHaltsTheCarWhereItIs) {
    Street s;
    CarScript* car = s.Car(5, {30, 60, 75});
    std::vector<game::RotateObj*> wheels;
    for (int i = 0; i < 4; ++i)
        wheels.push_back(s.engine.CreateGameObject("Wheel", &car->transform())->AddComponent<game::RotateObj>());
    PedistrinSystem* person = s.Person({10, 0.05f, 2}, {12, 20}, Type::Target);
    person->Idle = true;
    car->KeyObject = person;
    s.Seconds(1.5);
    person->Died = true;
    s.Frames(2);
    EXPECT_TRUE(car->m_agent->isStopped);
    for (auto* w : wheels)
        EXPECT_FALSE(w->enabled()) << "the wheels stop turning";
    const float x = Street::X(*car);
    s.Seconds(8);
    EXPECT_NEAR(Street::X(*car), x, 1.0);
    EXPECT_EQ(s.Reason(), "") << "it never reaches its last point";
    EXPECT_EQ(s.level->totalKilled, 1);
}
