// Water ripple over the rendered picture. Each droplet sends one ring out
// from its start; the ring's radial profile is the gradient texture, read at
// (age - distance / speed), so the ring widens as the droplet ages. The slope
// of the summed waves bends the picture and tints the steep parts.
//   _Drop1.._Drop3  (x * aspect, y, age in seconds, 0), y from the bottom
//   _Params1        (aspect, 1, 1 / wave speed, 0)
//   _Params2        (1, 1 / aspect, refraction strength, reflection strength)
in vec2 v_uv;
uniform sampler2D _MainTex;
uniform sampler2D _GradTex;
uniform vec4 _Reflection;
uniform vec4 _Params1;
uniform vec4 _Params2;
uniform vec4 _Drop1;
uniform vec4 _Drop2;
uniform vec4 _Drop3;
out vec4 o_color;

float Wave(vec2 p, vec4 drop) {
  float d = length(p - drop.xy);
  float phase = drop.z - d * _Params1.z;
  // The profile rests at 0.5 before and after the ring: no wave there.
  return (texture(_GradTex, vec2(phase, 0.5)).a - 0.5) * 2.0;
}

float Waves(vec2 p) {
  return Wave(p, _Drop1) + Wave(p, _Drop2) + Wave(p, _Drop3);
}

void main() {
  const float probe = 0.01;
  // Screen point in units where the wave is circular (x scaled by the aspect).
  vec2 p = v_uv * _Params1.xy;
  float w = Waves(p);
  vec2 slope = vec2(Waves(p + vec2(probe, 0.0)) - w, Waves(p + vec2(0.0, probe)) - w);
  vec2 offset = slope * _Params2.xy * 0.2 * _Params2.z;
  vec4 picture = texture(_MainTex, clamp(v_uv + offset, vec2(0.0), vec2(1.0)));
  float glint = clamp(pow(length(slope) * 3.0 * _Params2.w, 3.0), 0.0, 1.0);
  o_color = vec4(mix(picture.rgb, _Reflection.rgb, glint * _Reflection.a), 1.0);
}
