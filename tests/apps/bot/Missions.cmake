# Every mission won by the bot with the default rifle and scope, each way of losing shown in a
# mission that has it, and the endless mode played for a minute.
foreach(n RANGE 1 20)
  sniper_autoplay_test(mission_${n} ${n} "mission ${n} [^\n]*: won in")
endforeach()

sniper_autoplay_test(endless endless "endless: [^\n]*kills [1-9]" --seconds 60)

sniper_autoplay_test(rule_innocent_shot 1 "lost.*\\(You have Killed an Innocent Person\\)" --style shoot-innocent)
sniper_autoplay_test(rule_escape_on_foot 11 "lost.*\\(You have Missed the Target he is long gone\\)" --style hold-fire)
sniper_autoplay_test(rule_getaway_car 6 "lost.*\\(You have Missed the Target he is long gone\\)" --style hold-fire)
sniper_autoplay_test(rule_car_hit_too_early 6 "lost.*\\(You hit the Target before sitting in the car\\)"
  --style shoot-car)
sniper_autoplay_test(rule_countdown 5 "lost.*\\(You need to do it in Given Time\\)" --style hold-fire)
sniper_autoplay_test(rule_minimum_kills 7 "lost.*\\(Did not Killed Minimum Targets Required\\)" --style hold-fire)
sniper_autoplay_test(rule_street_runners 14 "lost.*\\(You need to do it in Given Time\\)" --style hold-fire)
sniper_autoplay_test(rule_endless_three_escapes endless "lost.*\\(You have Missed 3 Targets GAMEOVER\\)"
  --style hold-fire)
