#!/usr/bin/env bash
# A new deal each launch, and a deal replayed by its seed, on the real binary
# under Xvfb (run through with_xvfb.sh): each launch starts "1 JOUEUR" at once and
# hard drops three pieces; the bottom twelve rows of the board then show the
# three kinds dealt first. Three launches without a seed do not all show the
# same stack (they would with an unseeded generator); two launches with
# --seed 99 show the same one, pixel for pixel.
# Usage: screens_deal_test.sh VORLAK_BINARY STAGED_IMAGES_DIR SCREENSHOT_DIR
set -u
. "$(dirname "$0")/game_window_common.sh" "$@"

# Deals one game and saves the stack of its first three pieces as NAME.png.
deal() {
    local name=$1
    shift
    startGame "$@"
    sleep 0.5
    pressAt 300 600
    sleep 0.3
    for _ in 1 2 3; do
        xdotool key s
        sleep 0.2
    done
    # Board x 300, rows 0 to 11: y 40 to 280 from the bottom of the 768-pixel window.
    import -window "$window" -crop 200x240+300+$((768 - 280)) +repage "$shots/deal-$name.png" || fail "no screenshot"
    stopGame
}
same() { [ "$(compare -metric AE "$shots/deal-$1.png" "$shots/deal-$2.png" null: 2>&1 | cut -d' ' -f1)" = 0 ]; }

deal free1
deal free2
deal free3
if same free1 free2 && same free2 free3; then fail "three launches without a seed dealt the same three pieces"; fi
echo "ok: three launches without a seed do not all deal alike"
deal seed-a --seed 99
deal seed-b --seed 99
same seed-a seed-b || fail "two launches with --seed 99 dealt differently"
echo "ok: --seed 99 deals the same pieces twice"
